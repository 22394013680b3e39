/*
 * Turns a string into a row of child images. Awake fills a name-to-sprite map and switches off the
 * text component, which remains the one store of the string. Update compares that string with the
 * last one built and calls Rebuild on a difference, so a change made directly on the component is
 * noticed too.
 */
#include "presentation/UIText.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateRegistry.h"
#include "platform/store/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"
#include "presentation/EffectArt.h"

void UIText::Awake() {
  rect = gameObject().GetComponentHandle<plat::RectTransform>();
  hasImageTemplate_ = plat::TemplateRegistry::Has(path_imageTemplate);
  if (!hasImageTemplate_)
    plat::Log::Warning("UIText: no glyph template \"" + path_imageTemplate + "\" for " +
                       gameObject().path());
  for (auto& e : EffectArt::Sheet(path_imageFile)) spriteDict[e.name] = e.sprite;
  text_content = gameObject().GetComponentHandle<plat::Text>();
  if (auto t = text_content.lock())
    t->SetEnabled(false);  // the glyphs replace the font drawing
  else
    plat::Log::Warning("UIText: no text component on " + gameObject().path());
}

void UIText::SetText(const std::string& content) {
  if (auto t = text_content.lock()) t->text = content;
}

std::string UIText::GetText() const {
  auto t = text_content.lock();
  return t ? t->text : std::string();
}

std::vector<plat::GameObject*> UIText::Glyphs() const {
  std::vector<plat::GameObject*> out;
  for (auto& w : imageGoList)
    if (auto g = w.lock(); g && !g->destroying()) out.push_back(g.get());
  return out;
}

void UIText::Update() {
  std::string now = GetText();
  if (now == oldContent) return;
  // Stored even if glyphs turn out to be missing, so such a text is tried and logged once, not
  // every frame.
  oldContent = now;
  Rebuild();
}

void UIText::Rebuild() {
  // Old glyphs go at once, so the new row is laid out alone.
  auto children = gameObject().children();
  // This removes all children, not just those in imageGoList, so nothing else can be kept under
  // this object.
  for (auto& ch : children) scene().DestroyImmediate(ch.get());
  imageGoList.clear();
  double width = 0;
  std::string skipped;
  for (size_t at = 0; at < oldContent.size();) {
    // One step spans a whole UTF-8 character, which can be several bytes. With the default prefix,
    // "x2" looks up "artwords01_x" and then "artwords01_2".
    size_t next = plat::Utf8::Next(oldContent, at);
    std::string c = oldContent.substr(at, next - at);
    at = next;
    auto it = spriteDict.find(fileNamePrefix + c);
    if (it == spriteDict.end()) {
      skipped += c;
      continue;
    }
    if (!hasImageTemplate_) continue;
    plat::GameObject* g =
        plat::TemplateRegistry::Instantiate(path_imageTemplate, scene(), &gameObject());
    if (!g) continue;
    g->SetName(c);
    plat::Vec2 size = EffectArt::NativeSize(*it->second);
    if (auto* img = g->GetComponent<plat::Image>()) img->sprite = it->second;
    if (auto* rt = g->GetComponent<plat::RectTransform>()) rt->sizeDelta = size;
    imageGoList.push_back(g->handle());
    width += size.x;
  }
  if (!skipped.empty())
    plat::Log::Warning("UIText: no glyph for \"" + skipped + "\" in \"" + oldContent + "\"");
  // Glyphs 30 and 20 wide give 50; an empty string gives 0.
  if (auto rt = rect.lock()) rt->SetSizeWithCurrentAnchors(0, width);
}
