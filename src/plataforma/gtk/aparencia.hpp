// How the window looks and what the web view offers besides the page: the
// desktop's light or dark preference, and the right-click menu cut down to
// the editing actions.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace dorvane::plataforma::gtk {

// Follows the desktop's colour-scheme setting (GNOME's
// org.gnome.desktop.interface color-scheme), now and when it changes, through
// GTK's prefer-dark setting, which the web view passes on to the page as
// prefers-color-scheme. Without that setting the theme is left as it is. The
// watch lives as long as `janela`.
void seguirEsquemaDeCores(GtkWidget* janela);

// The web view's own menu keeps only the editing actions of text fields (cut,
// copy, paste, select all, spelling); elsewhere there is none, so the page's
// own menu or nothing shows, never navigation (back, forward, reload).
void conterMenuDeContexto(WebKitWebView* visao);

}  // namespace dorvane::plataforma::gtk
