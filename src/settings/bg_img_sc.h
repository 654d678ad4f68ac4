#pragma once
// Puts a background picture behind a video view (editor preview or player stage); the video
// view gets the see-through material while a picture is shown.
#include "scene/component.h"
#include "scene/object.h"

namespace vantorel::settings {

class Bg_Img_Sc : public scene::Component {
 public:
  static constexpr const char* kType = "Bg_Img_Sc";
  scene::ObjectRef Bg_Img_Obj;
  scene::ObjectRef Rawimage_Obj;
  bool WinFlg = false;

  void on_start() override;
  void Bg_Img_Click(int Num);
  void Bg_Img_Change(scene::Object* obj);
  void Set_Bg_Img_Obj(scene::Object* Obj) { Bg_Img_Obj = Obj; }
  void Set_Rawimage_Obj(scene::Object* Obj) { Rawimage_Obj = Obj; }
  // The picture window of the editor (opened by its top-bar button).
  void BgImgWin_Click();
  void Close();

  static std::string picture_path(int num);
};

}  // namespace vantorel::settings
