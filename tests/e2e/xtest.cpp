// Real input through XTest with the pointer at (X, Y) of the screen, for what
// WebDriver's actions never deliver to the toolkit: keys GTK handles itself
// (Shift+F10, the Menu key) and the wheel with a modifier held. Each key,
// named by its X keysym, goes down in order; then the wheel turns one notch
// when "cima" or "baixo" ends the list; then the keys go up in reverse.
//   dorvane_xtest X Y KEYSYM... [cima|baixo]
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "uso: dorvane_xtest X Y KEYSYM... [cima|baixo]\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "sem display\n");
    return 1;
  }
  // Buttons 4 and 5 are the wheel's notches up and down.
  unsigned botao = 0;
  int fim = argc;
  const std::string_view ultimo = argv[argc - 1];
  if (ultimo == "cima" || ultimo == "baixo") {
    botao = ultimo == "cima" ? 4 : 5;
    fim = argc - 1;
  }
  std::vector<KeyCode> teclas;
  for (int i = 3; i < fim; i++) {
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
  if (botao != 0) {
    XTestFakeButtonEvent(d, botao, True, 0);
    XTestFakeButtonEvent(d, botao, False, 0);
  }
  for (std::size_t i = teclas.size(); i-- > 0;) XTestFakeKeyEvent(d, teclas[i], False, 0);
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}
