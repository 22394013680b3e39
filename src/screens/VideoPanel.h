#pragma once
// The replay browser: the recent replays or the favourites, eight per page.
#include <memory>
#include <vector>

#include "foundation/EventMgr.h"
#include "progress/VideoData.h"
#include "screens/PanelBase.h"

namespace plat {
class GameObject;
class Renderer;
class Text;
class Toggle;
}  // namespace plat
class VideoSlot;

/// A full-screen panel opened from the title. Tabs choose the recent list or the favourites
/// (the manager's own lists, never copies); page arrows and one marker per page; counters of
/// both lists; a button that earns one more favourite slot through a rewarded advertisement.
class VideoPanel : public PanelBase {
 public:
  static constexpr int kSlotsPerPage = 8;
  /// The list shown: VideoDataMgr's recent list or its favourites.
  std::vector<std::shared_ptr<VideoData>>* videoDataList = nullptr;
  /// The eight entry slots of a page, in display order.
  std::vector<std::weak_ptr<VideoSlot>> videoSlotList;
  /// The tab of the recent list (on) and of the favourites.
  std::weak_ptr<plat::Toggle> toggle_all;
  std::weak_ptr<plat::Toggle> toggle_collect;
  /// Page markers, one per page (made as many as needed), in order.
  std::vector<std::weak_ptr<plat::Toggle>> pageToggleList;
  /// Current page and last page (0 for an empty list).
  int page = 0;
  int maxPage = 0;
  std::weak_ptr<plat::GameObject> go_left;
  std::weak_ptr<plat::GameObject> go_right;
  std::weak_ptr<plat::Text> text_videoCount;
  std::weak_ptr<plat::Text> text_collectionVideoCount;
  /// Parent of the page markers.
  std::weak_ptr<plat::GameObject> go_pages;

  static VideoPanel* Create(plat::GameObject* canvas, plat::Renderer* renderer);

  void OnToggle_All(bool isOn);
  void OnToggle_Collect(bool isOn);
  void OnBtn_Left();
  void OnBtn_Right();
  void OnBtn_PlayAds();
  void OnBtn_Return();
  /// Redraws the current page (arrows, slots, markers, counters).
  void Draw();
  /// Redraws the counters only.
  void DrawCounts();

  /// Shown: listens for changes of the lists, shows the chosen tab from page 0.
  void OnEnable() override;
  void OnDisable() override;
  void Event_ListChanged(const EventPayload& payload);
  void Event_AddMaxCollection(const EventPayload& payload);

 private:
  /// Shows `list` from page 0.
  void ShowList(std::vector<std::shared_ptr<VideoData>>* list);
  /// Makes page markers until there are `count`.
  void MakeMarkers(int count);
  plat::Renderer* renderer_ = nullptr;
};
