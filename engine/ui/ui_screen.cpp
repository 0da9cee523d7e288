/*
 * Holds one process-wide screen size whose sides stay at least 1.
 */
#include "engine/ui/ui_screen.h"

namespace sky {

int UiScreen::width_ = 1280;
int UiScreen::height_ = 720;

void UiScreen::SetSize(int width, int height) {
  width_ = width < 1 ? 1 : width;
  height_ = height < 1 ? 1 : height;
}

}  // namespace sky
