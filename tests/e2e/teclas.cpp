// Presses keys through XTest with the pointer at (X, Y) of the screen, so a
// window under it that follows the pointer's focus gets them as from a real
// keyboard: each key named by its X keysym goes down in order and up in
// reverse, as a chord. For the keys the toolkit itself handles (Shift+F10,
// the Menu key), which WebDriver's key actions never reach it with.
//   dorvane_teclas X Y KEYSYM...
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "uso: dorvane_teclas X Y KEYSYM...\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "sem display\n");
    return 1;
  }
  std::vector<KeyCode> teclas;
  for (int i = 3; i < argc; i++) {
    const KeySym simbolo = XStringToKeysym(argv[i]);
    const KeyCode codigo = simbolo == NoSymbol ? 0 : XKeysymToKeycode(d, simbolo);
    if (codigo == 0) {
      std::fprintf(stderr, "tecla desconhecida: %s\n", argv[i]);
      XCloseDisplay(d);
      return 2;
    }
    teclas.push_back(codigo);
  }
  XTestFakeMotionEvent(d, -1, std::atoi(argv[1]), std::atoi(argv[2]), 0);
  for (const KeyCode c : teclas) XTestFakeKeyEvent(d, c, True, 0);
  for (auto c = teclas.rbegin(); c != teclas.rend(); ++c) XTestFakeKeyEvent(d, *c, False, 0);
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}
