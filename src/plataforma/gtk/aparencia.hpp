// How the window looks and what the web view offers besides the page: the
// desktop's light or dark preference, and the right-click menu cut down to
// the editing actions.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

namespace dorvane::plataforma::gtk {

// Follows the desktop's colour-scheme setting (GNOME's
// org.gnome.desktop.interface color-scheme), now and when it changes, through
// GTK's prefer-dark setting, which the web view passes on to the page as
// prefers-color-scheme. Without that setting the theme is left as it is. The
// watch lives as long as `janela`.
void seguirEsquemaDeCores(GtkWidget* janela);

// The window's and the web view's background, what shows before the page
// has painted and while it lays out: the page's own background for GTK's
// light or dark preference (`claro`, `escuro`, "#RRGGBB"), so a dark desktop
// never sees a white window first. Set now and again when the preference or
// the theme changes, for as long as `janela` lives.
void seguirFundo(GtkWidget* janela, WebKitWebView* visao, const std::string& claro,
                 const std::string& escuro);

// The web view's own menu keeps only the editing actions of text fields (cut,
// copy, paste, select all, spelling); elsewhere there is none, so the page's
// own menu or nothing shows, never navigation (back, forward, reload).
void conterMenuDeContexto(WebKitWebView* visao);

}  // namespace dorvane::plataforma::gtk
