// @vitest-environment node
import { type Atalho, type Tecla, abaPorTecla, atalhoDaTecla } from "../src/estado/atalhos";

const tecla = (key: string, mods: Partial<Tecla> = {}): Tecla => ({
  key,
  ctrlKey: false,
  shiftKey: false,
  altKey: false,
  ...mods,
});
const ctrl = { ctrlKey: true };
const ctrlShift = { ctrlKey: true, shiftKey: true };

describe("as teclas da janela", () => {
  it.each<[string, Tecla, Atalho | null]>([
    ["Ctrl+Tab", tecla("Tab", ctrl), { tipo: "aba-seguinte" }],
    ["Ctrl+Shift+Tab", tecla("Tab", ctrlShift), { tipo: "aba-anterior" }],
    ["Ctrl+Shift+Tab sem nome", tecla("Unidentified", { ...ctrlShift, code: "Tab" }), { tipo: "aba-anterior" }],
    ["Ctrl+PgDn", tecla("PageDown", ctrl), { tipo: "aba-seguinte" }],
    ["Ctrl+PgUp", tecla("PageUp", ctrl), { tipo: "aba-anterior" }],
    ["Alt+1", tecla("1", { altKey: true, code: "Digit1" }), { tipo: "aba", indice: 0 }],
    // A layout may give another character with Alt; the key's code counts.
    ["Alt+5 como ¹", tecla("¹", { altKey: true, code: "Digit5" }), { tipo: "aba", indice: 4 }],
    ["Alt+Shift+1", tecla("!", { altKey: true, shiftKey: true, code: "Digit1" }), null],
    ["Ctrl+O", tecla("o", ctrl), { tipo: "abrir" }],
    ["Ctrl+P", tecla("p", ctrl), { tipo: "imprimir" }],
    ["Ctrl+S", tecla("s", ctrl), { tipo: "exportar" }],
    ["Ctrl+Shift+E", tecla("E", ctrlShift), { tipo: "exportar" }],
    ["Ctrl+E", tecla("e", ctrl), null],
    ["Ctrl+Shift+O", tecla("O", ctrlShift), { tipo: "exportar-pasta" }],
    ["Ctrl+Q", tecla("q", ctrl), { tipo: "sair" }],
    ["F1", tecla("F1"), { tipo: "sobre" }],
    ["Ctrl+?", tecla("?", ctrlShift), { tipo: "sobre" }],
    ["Ctrl+Shift+/ como /", tecla("/", { ...ctrlShift, code: "Slash" }), { tipo: "sobre" }],
    ["Ctrl+=", tecla("=", ctrl), { tipo: "zoom-mais" }],
    ["Ctrl++", tecla("+", ctrlShift), { tipo: "zoom-mais" }],
    ["Ctrl+- do teclado numérico", tecla("-", { ...ctrl, code: "NumpadSubtract" }), { tipo: "zoom-menos" }],
    ["Ctrl+-", tecla("-", ctrl), { tipo: "zoom-menos" }],
    ["Ctrl+0", tecla("0", { ...ctrl, code: "Digit0" }), { tipo: "zoom-real" }],
    ["Ctrl+F", tecla("f", ctrl), { tipo: "buscar" }],
    ["F3", tecla("F3"), { tipo: "buscar-seguinte" }],
    ["Shift+F3", tecla("F3", { shiftKey: true }), { tipo: "buscar-anterior" }],
    ["Ctrl+Alt+O", tecla("o", { ctrlKey: true, altKey: true }), null],
    ["uma letra sozinha", tecla("o"), null],
  ])("%s", (_nome, t, esperado) => {
    expect(atalhoDaTecla(t)).toEqual(esperado);
  });
});

describe("as teclas da faixa de abas", () => {
  const ids = ["a", "b", "c"];
  it.each([
    ["ArrowRight", "a", "b"],
    ["ArrowRight", "c", "a"],
    ["ArrowLeft", "a", "c"],
    ["ArrowLeft", "b", "a"],
    ["Home", "c", "a"],
    ["End", "a", "c"],
    ["ArrowDown", "a", null],
  ])("%s a partir de %s vai a %s", (tecla, ativa, destino) => {
    expect(abaPorTecla(ids, ativa, tecla)).toBe(destino);
  });

  it("sem abas não vai a lugar nenhum", () => {
    expect(abaPorTecla([], "", "ArrowRight")).toBeNull();
    expect(abaPorTecla([], "", "Home")).toBeNull();
  });
});
