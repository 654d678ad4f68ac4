#pragma once
// The speech text window: the typed text becomes the speech of the newest frame.
#include "scene/component.h"
#include "scene/object.h"

namespace vantorel::scene {
class InputField;
class TextLabel;
}

namespace vantorel::settings {

class InpunF_Sc : public scene::Component {
 public:
  static constexpr const char* kType = "InpunF_Sc";
  static constexpr int kCharacterLimit = 18;
  scene::ObjectRef inputField;
  scene::ObjectRef text;
  scene::ObjectRef count;  // "12 / 18" under the field; says so when the line is full

  void on_start() override;
  void on_update() override;
  void InputText();
  void Save_Text();
  void Close_Win();

 private:
  void show_count();

  scene::ComponentRef<scene::InputField> field_;
  scene::ComponentRef<scene::TextLabel> label_, count_;
  int shown_length_ = -1;
  bool full_ = false;  // a typed character was refused at the limit
};

}  // namespace vantorel::settings
