/*
 * Turns each reported app event into one info line in the log.
 */
#include "tableplay/HeadlessPlayView.h"

#include "platform/store/Log.h"

void HeadlessPlayView::ReportEvent(const std::string& name, const std::string& key,
                                   const std::string& value) {
  // An empty value still leaves the "=" at the end.
  plat::Log::Info("app event (reporting not built): " + name + " " + key + "=" + value);
}
