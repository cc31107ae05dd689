// The page is served by the program from files embedded in the executable,
// under its own scheme: relative addresses, no inline script, one module.
import react from "@vitejs/plugin-react";
import { defineConfig } from "vitest/config";

// The forms' stylesheets name their fonts as "dorvane-fontes/NAME"; the fonts
// are cut at build time into the build tree, whose folder CMake passes here.
const fontes = process.env.DORVANE_PASTA_FONTES_CORTADAS;

export default defineConfig(({ command }) => {
  if (command === "build" && !fontes) {
    throw new Error("DORVANE_PASTA_FONTES_CORTADAS não definida: a pasta das fontes cortadas dos formulários (o CMake a passa)");
  }
  return {
    plugins: [react()],
    base: "./",
    resolve: { alias: fontes ? [{ find: "dorvane-fontes", replacement: fontes }] : [] },
    build: {
      outDir: "dist",
      emptyOutDir: true,
      assetsInlineLimit: 0,
      modulePreload: { polyfill: false },
      sourcemap: false,
    },
    test: {
      environment: "jsdom",
      globals: true,
      include: ["testes/**/*.test.{ts,tsx}"],
    },
  };
});
