/*
 * Builds a small plate with a title and three numbers, and fills the numbers in when it is
 * enabled. Create stores the three texts in ring order, and OnEnable walks them in the same order,
 * asking for each ring's base reward on the current level. A change of level while the plate stays
 * enabled does not rewrite them.
 */
#include "screens/GP_ScoreGuideFrame.h"

#include "foundation/Tools.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "screens/HandleOf.h"
#include "screens/LanguageText.h"
#include "screens/TextIds.h"
#include "tableplay/GameMgr.h"

GP_ScoreGuideFrame* GP_ScoreGuideFrame::Create(plat::GameObject* parent, plat::Vec2 pos) {
  plat::UiBuilder b(parent->scene(), nullptr);
  plat::Image* plate = b.MakeImage(parent, "ScoreGuideFrame", {250, 120}, {}, nullptr,
                                   {0.03f, 0.06f, 0.11f, 0.72f});
  plate->cornerRadius = 24;
  plate->raycastTarget = false;
  plate->rectTransform()->SetAnchors({1, 0}, {1, 0}, {0.5, 0.5});
  plate->rectTransform()->anchoredPosition = pos;
  plat::GameObject* o = &plate->gameObject();
  auto* frame = o->AddComponent<GP_ScoreGuideFrame>();
  LanguageText::Bind(b.MakeText(o, "Title", "", {240, 34}, {0, 38}, 24, plat::UiStyle::Cream),
                     TextIds::Rings);
  // Inner ring first: the closer the cue ball stops, the more it pays.
  const plat::Color rings[] = {plat::UiStyle::Gold, plat::Color::Bytes(120, 200, 255),
                               plat::Color::Bytes(200, 200, 200)};
  // Pointers to the three members let one loop fill them, so the order here must match the ring
  // index used in OnEnable.
  std::weak_ptr<plat::Text>* texts[] = {&frame->text_0, &frame->text_1, &frame->text_2};
  for (int i = 0; i < 3; ++i) {
    // The columns sit at -80, 0 and 80; the "0" is a placeholder until the plate is enabled.
    plat::Text* t = b.MakeText(o, "Ring" + std::to_string(i), "0", {80, 50}, {(i - 1) * 80.0, -14},
                               30, rings[i]);
    t->bold = true;
    *texts[i] = HandleOf(t);
  }
  o->SetActive(false);
  return frame;
}

void GP_ScoreGuideFrame::OnEnable() {
  const int id = GameMgr::Checkpoint().ID;
  std::weak_ptr<plat::Text>* texts[] = {&text_0, &text_1, &text_2};
  for (int ring = 0; ring < 3; ++ring)
    if (auto t = texts[ring]->lock()) t->text = Tools::Convert_Gold(LocalDataMgr::GetAreaBaseReward(id, ring));
}
