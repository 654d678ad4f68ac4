#pragma once
// The title screen: title and start button in the system language; start keeps the ad object
// alive and opens the editor.
#include "scene/component.h"

namespace vantorel::ui {

class StartBt : public scene::Component {
 public:
  static constexpr const char* kType = "StartBt";
  void on_start() override;
  void OnStart();

 private:
  void lang_change();
  bool started_ = false;  // a second press while the load is pending does nothing
};

class InfoBt : public scene::Component {
 public:
  static constexpr const char* kType = "InfoBt";
  void InfoWinOpen();
  void InfoWinClose();
};

}  // namespace vantorel::ui
