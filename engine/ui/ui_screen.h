// The size of the screen the interface lays out for, in window units (the same units as
// pointer positions; the drawer scales to the drawable's pixels). The app feeds it from the
// window each frame; headless runs keep the 1280 x 720 default. Main thread only.
#pragma once

namespace sky {

class UiScreen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  // Sizes below 1 are taken as 1.
  static void SetSize(int width, int height);

 private:
  static int width_, height_;
};

}  // namespace sky
