/*
 * Writes a stock count and picks one of two badges by whether it is above zero.
 */
#include "screens/CountFrame.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

void CountFrame::SetCount(int count) {
  if (auto t = text_count.lock()) t->text = std::to_string(count);
  if (auto g = go_count.lock()) g->SetActive(count > 0);
  if (auto g = go_playAds.lock()) g->SetActive(count <= 0);
}
