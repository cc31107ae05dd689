// The page is served by the program from files embedded in the executable,
// under its own scheme: relative addresses, no inline script, one module.
import react from "@vitejs/plugin-react";
import { defineConfig } from "vitest/config";

export default defineConfig({
  plugins: [react()],
  base: "./",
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
});
