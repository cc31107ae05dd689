// The page as the web mode's site has it (`vite build --mode web`): one classic
// script, which Chromium runs from a page opened from disk (file://), where
// it refuses module scripts and any request made in CORS mode; and the
// site's own content security policy, the host's header being absent.
import type { Plugin, UserConfig } from "vite";

// What the page needs in a browser and nothing more: its own files; the
// WebAssembly core compiled from bytes inside its own script; inline styles
// (the index's, and the style attributes of the forms' HTML); QR codes and
// the forms' ruled rows as data: images. No connection at all: outside the
// program the page asks nothing of any server.
export const POLITICA_WEB = [
  "default-src 'none'",
  "script-src 'self' 'wasm-unsafe-eval'",
  "style-src 'self' 'unsafe-inline'",
  "img-src 'self' data:",
  "font-src 'self'",
  "base-uri 'none'",
  "form-action 'none'",
].join("; ");

export function paginaWeb(): Plugin {
  return {
    name: "dorvane-pagina-web",
    apply: "build",
    config(): UserConfig {
      return {
        build: {
          // No preload helper either: it reads import.meta, which a classic
          // script cannot.
          modulePreload: false,
          // The stylesheet stays a file of its own, which a classic build
          // would otherwise write into the script.
          cssCodeSplit: false,
          rollupOptions: { output: { format: "iife", inlineDynamicImports: true } },
        },
      };
    },
    transformIndexHtml: {
      order: "post",
      handler(html) {
        const classica = html
          .replace(/<script type="module" crossorigin src=/g, "<script defer src=")
          .replace(/<link rel="stylesheet" crossorigin href=/g, '<link rel="stylesheet" href=')
          .replace(
            /<meta charset="UTF-8" \/>/,
            (charset) => `${charset}\n    <meta http-equiv="Content-Security-Policy" content="${POLITICA_WEB}" />`,
          );
        if (/type="module"|crossorigin/.test(classica) || !classica.includes(POLITICA_WEB)) {
          throw new Error("index.html da página web: script de módulo, pedido CORS ou política ausente");
        }
        return classica;
      },
    },
  };
}
