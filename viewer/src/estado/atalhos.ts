// The window's keys: which command a key press means, the key names the
// buttons' tooltips show, and the tab a key moves to.

export type Atalho =
  | { tipo: "aba-seguinte" }
  | { tipo: "aba-anterior" }
  | { tipo: "aba"; indice: number }
  | { tipo: "abrir" }
  | { tipo: "imprimir" }
  | { tipo: "exportar" }
  | { tipo: "exportar-pasta" }
  | { tipo: "sair" }
  | { tipo: "sobre" }
  | { tipo: "zoom-mais" }
  | { tipo: "zoom-menos" }
  | { tipo: "zoom-real" }
  | { tipo: "buscar" }
  | { tipo: "buscar-seguinte" }
  | { tipo: "buscar-anterior" };

// The parts of a KeyboardEvent the rule reads.
export interface Tecla {
  key: string;
  code?: string;
  ctrlKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
  metaKey?: boolean;
}

// The key each tooltip names.
export const TECLAS = {
  abrir: "Ctrl+O",
  imprimir: "Ctrl+P",
  exportar: "Ctrl+S",
  exportarPasta: "Ctrl+Shift+O",
  sobre: "F1",
  zoomMais: "Ctrl++",
  zoomMenos: "Ctrl+−",
  zoomReal: "Ctrl+0",
  buscar: "Ctrl+F",
} as const;

export function comTecla(texto: string, tecla: string): string {
  return `${texto} (${tecla})`;
}

const DIGITO = /^(?:Digit|Numpad)([0-9])$/;

// The digit of the key itself, also when a modifier changed the character
// the layout gives (Alt+1 may come as "¹").
function digito(t: Tecla): string | null {
  if (/^[0-9]$/.test(t.key)) return t.key;
  return DIGITO.exec(t.code ?? "")?.[1] ?? null;
}

function comControl(t: Tecla, k: string): Atalho | null {
  switch (k) {
    case "tab":
      return { tipo: t.shiftKey ? "aba-anterior" : "aba-seguinte" };
    case "pagedown":
      return t.shiftKey ? null : { tipo: "aba-seguinte" };
    case "pageup":
      return t.shiftKey ? null : { tipo: "aba-anterior" };
    case "o":
      return { tipo: t.shiftKey ? "exportar-pasta" : "abrir" };
    case "p":
      return t.shiftKey ? null : { tipo: "imprimir" };
    case "s":
      return t.shiftKey ? null : { tipo: "exportar" };
    case "e":
      return t.shiftKey ? { tipo: "exportar" } : null;
    case "q":
      return { tipo: "sair" };
    case "?":
      return { tipo: "sobre" };
    case "f":
      return t.shiftKey ? null : { tipo: "buscar" };
    case "g":
      return { tipo: t.shiftKey ? "buscar-anterior" : "buscar-seguinte" };
    case "+":
    case "=":
      return { tipo: "zoom-mais" };
    case "-":
    case "_":
      return { tipo: "zoom-menos" };
  }
  if (t.code === "Slash" && t.shiftKey) return { tipo: "sobre" };
  if (t.code === "NumpadAdd") return { tipo: "zoom-mais" };
  if (t.code === "NumpadSubtract") return { tipo: "zoom-menos" };
  if (digito(t) === "0" && !t.shiftKey) return { tipo: "zoom-real" };
  return null;
}

// The key's name in lower case. A key without a name (Shift+Tab comes as
// ISO_Left_Tab, which the web view may leave "Unidentified") is named by its
// place on the keyboard.
function nomeDaTecla(t: Tecla): string {
  if (t.key !== "Unidentified") return t.key.toLowerCase();
  if (t.code === "Tab") return "tab";
  return /^Key([A-Z])$/.exec(t.code ?? "")?.[1].toLowerCase() ?? "";
}

export function atalhoDaTecla(t: Tecla): Atalho | null {
  const control = t.ctrlKey || t.metaKey === true;
  const k = nomeDaTecla(t);
  if (!control && !t.altKey) {
    if (k === "f1" && !t.shiftKey) return { tipo: "sobre" };
    if (k === "f3") return { tipo: t.shiftKey ? "buscar-anterior" : "buscar-seguinte" };
    return null;
  }
  if (control && !t.altKey) return comControl(t, k);
  if (t.altKey && !control && !t.shiftKey) {
    const d = digito(t);
    if (d !== null && d >= "1" && d <= "9") return { tipo: "aba", indice: Number(d) - 1 };
  }
  return null;
}

// The tab after (1) or before (-1) the active one, round the strip.
export function abaVizinha(ids: readonly string[], ativa: string, sentido: 1 | -1): string | null {
  if (ids.length === 0) return null;
  const i = ids.indexOf(ativa);
  if (i < 0) return ids[0];
  return ids[(i + sentido + ids.length) % ids.length];
}

// The tab strip's own keys, as the tabs pattern of WAI-ARIA has them.
export function abaPorTecla(ids: readonly string[], ativa: string, tecla: string): string | null {
  switch (tecla) {
    case "ArrowRight":
      return abaVizinha(ids, ativa, 1);
    case "ArrowLeft":
      return abaVizinha(ids, ativa, -1);
    case "Home":
      return ids[0] ?? null;
    case "End":
      return ids[ids.length - 1] ?? null;
    default:
      return null;
  }
}
