// The splash window of an interactive start, drawn with cairo: no frame, no
// taskbar entry, above the other windows, never taking the keyboard focus.
// It lives on the main loop: the web view's work runs in WebKit's own
// processes, so the loop stays free to animate it while the page loads.
#pragma once

namespace dorvane::plataforma::gtk {

// Shows the splash at once (the display must be open). Once per process.
void mostrarSplash();
// Destroys it; later calls do nothing. Main thread only.
void fecharSplash();

}  // namespace dorvane::plataforma::gtk
