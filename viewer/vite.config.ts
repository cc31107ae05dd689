// The page is served by the program from files embedded in the executable,
// under its own scheme: relative addresses, no inline script, one module.
// `--mode web` builds it for the web mode's site (pagina-web.ts).
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import react from "@vitejs/plugin-react";
import { defineConfig } from "vitest/config";
import { paginaWeb } from "./pagina-web";

// The version is the CMake project's and the date the build's, both handed
// over by the build; a build or test run of the page alone takes them from
// the same sources: project() and SOURCE_DATE_EPOCH, else today (UTC).
function versao(): string {
  if (process.env.DORVANE_VERSAO) return process.env.DORVANE_VERSAO;
  const cmake = readFileSync(new URL("../CMakeLists.txt", import.meta.url), "utf8");
  const achada = /project\(\s*dorvane\s+VERSION\s+([0-9.]+)/.exec(cmake);
  if (!achada) throw new Error("CMakeLists.txt sem a versão do projeto");
  return achada[1];
}

function dataDeCompilacao(): string {
  if (process.env.DORVANE_DATA_DE_COMPILACAO) return process.env.DORVANE_DATA_DE_COMPILACAO;
  const epoca = process.env.SOURCE_DATE_EPOCH;
  const d = epoca ? new Date(Number(epoca) * 1000) : new Date();
  const dois = (n: number) => String(n).padStart(2, "0");
  return `${dois(d.getUTCDate())}/${dois(d.getUTCMonth() + 1)}/${d.getUTCFullYear()}`;
}

// The forms' stylesheets name their fonts as "dorvane-fontes/NAME"; the fonts
// are cut at build time into the build tree, whose folder CMake passes here.
const fontes = process.env.DORVANE_PASTA_FONTES_CORTADAS;

// On the WebAssembly core (DORVANE_NUCLEO_WEB) the suite runs the files
// that use the real core; the others would run exactly as on the native one.
const TESTES = "testes/**/*.test.{ts,tsx}";
function testesComONucleoReal(): string[] {
  const pasta = fileURLToPath(new URL("testes", import.meta.url));
  return readdirSync(pasta, { recursive: true, encoding: "utf8" })
    .filter((f) => /\.test\.tsx?$/.test(f) && readFileSync(join(pasta, f), "utf8").includes("/apoio/nucleo-real"))
    .map((f) => `testes/${f}`);
}

export default defineConfig(({ command, mode }) => {
  const web = mode === "web";
  if (command === "build" && !fontes) {
    throw new Error(
      "DORVANE_PASTA_FONTES_CORTADAS não definida: a pasta das fontes cortadas dos formulários (o CMake a passa)",
    );
  }
  return {
    plugins: web ? [react(), paginaWeb()] : [react()],
    define: {
      __DORVANE_VERSAO__: JSON.stringify(versao()),
      __DORVANE_DATA_DE_COMPILACAO__: JSON.stringify(dataDeCompilacao()),
      // The error-reporting endpoint of the build (CMake's DORVANE_RELATORIOS_DSN).
      __DORVANE_RELATORIOS_DSN__: JSON.stringify(process.env.DORVANE_RELATORIOS_DSN ?? ""),
      // Outside the program the page sends no reports: the web build leaves
      // the reporting client out.
      __DORVANE_CLIENTE_DE_RELATORIOS__: JSON.stringify(!web),
    },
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
      // Setting up jsdom costs each file about as much CPU as its tests: a
      // file that uses no DOM says `// @vitest-environment node`, and each
      // file runs in a fresh VM context of one long-lived worker, which loads
      // Vitest and jsdom once rather than once per file (its modules, globals
      // and DOM are still its own).
      pool: "vmForks",
      environment: "jsdom",
      globals: true,
      include: process.env.DORVANE_NUCLEO_WEB ? testesComONucleoReal() : [TESTES],
    },
  };
});
