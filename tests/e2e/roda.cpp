// Turns the mouse wheel one notch with Ctrl held, through XTest, at (X, Y) of
// the screen: a real wheel event for the window under the pointer, which
// WebDriver's wheel actions cannot send with a modifier.
//   dorvane_roda X Y cima|baixo
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "uso: dorvane_roda X Y cima|baixo\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "sem display\n");
    return 1;
  }
  // Buttons 4 and 5 are the wheel's notches up and down.
  const unsigned botao = std::strcmp(argv[3], "cima") == 0 ? 4 : 5;
  const KeyCode control = XKeysymToKeycode(d, XK_Control_L);
  XTestFakeMotionEvent(d, -1, std::atoi(argv[1]), std::atoi(argv[2]), 0);
  XTestFakeKeyEvent(d, control, True, 0);
  XTestFakeButtonEvent(d, botao, True, 0);
  XTestFakeButtonEvent(d, botao, False, 0);
  XTestFakeKeyEvent(d, control, False, 0);
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}
