// The document's own right-click menu, in place of the browser's: copy the
// selected text, or the access key as 44 characters without spaces.
import { type KeyboardEvent as TeclaReact, useEffect, useRef, useState } from "react";
import type { Aplicacao, Documento } from "../contrato";

interface Aberto {
  x: number;
  y: number;
  selecao: string;
}

export function chaveSemEspacos(doc: Documento): string {
  return String(doc.chave ?? "").replace(/\s+/g, "");
}

// The clipboard API where the page may use it, otherwise the copy command
// over a hidden field.
export async function copiarTexto(texto: string): Promise<void> {
  try {
    await navigator.clipboard.writeText(texto);
    return;
  } catch {
    // falls through to the copy command
  }
  const campo = document.createElement("textarea");
  campo.value = texto;
  campo.setAttribute("readonly", "");
  campo.style.position = "fixed";
  campo.style.opacity = "0";
  document.body.appendChild(campo);
  campo.select();
  const copiou = document.execCommand("copy");
  campo.remove();
  if (!copiou) throw new Error("a área de transferência não aceitou o texto");
}

// Where a menu asked for from the keyboard opens: under the end of the text
// selected in the document, else just inside the corner of the document's
// part in view.
export function pontoDoTeclado(area: HTMLElement): { x: number; y: number } {
  const a = area.getBoundingClientRect();
  const dentro = (x: number, y: number) => ({
    x: Math.min(Math.max(x, a.left), a.right),
    y: Math.min(Math.max(y, a.top), a.bottom),
  });
  const selecao = window.getSelection();
  if (selecao && selecao.rangeCount > 0 && !selecao.isCollapsed && area.contains(selecao.focusNode)) {
    const faixas = selecao.getRangeAt(0).getClientRects();
    const ultima = faixas[faixas.length - 1];
    if (ultima) return dentro(ultima.right, ultima.bottom);
  }
  const folha = area.firstElementChild?.getBoundingClientRect();
  const MARGEM = 16;
  return dentro(Math.max(folha?.left ?? a.left, a.left) + MARGEM, Math.max(folha?.top ?? a.top, a.top) + MARGEM);
}

interface Props {
  app: Aplicacao;
  area: HTMLElement | null;
  doc: Documento | undefined;
}

export function MenuContexto({ app, area, doc }: Props) {
  const [aberto, setAberto] = useState<Aberto | null>(null);
  const menu = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!area) return;
    // A menu from the mouse follows a press of its right button; one asked
    // for from the keyboard (the Menu key, Shift+F10) carries no point of its
    // own worth using, so it opens at the selection or the document.
    let botaoDireito = false;
    const aoApertar = (e: MouseEvent) => {
      botaoDireito = e.button === 2;
    };
    const aoPedir = (e: MouseEvent) => {
      if (!doc) return;
      e.preventDefault();
      const ponto = botaoDireito ? { x: e.clientX, y: e.clientY } : pontoDoTeclado(area);
      botaoDireito = false;
      setAberto({ ...ponto, selecao: window.getSelection()?.toString() ?? "" });
    };
    area.addEventListener("mousedown", aoApertar, true);
    area.addEventListener("contextmenu", aoPedir);
    return () => {
      area.removeEventListener("mousedown", aoApertar, true);
      area.removeEventListener("contextmenu", aoPedir);
    };
  }, [area, doc]);

  useEffect(() => {
    if (!aberto) return;
    menu.current?.querySelector<HTMLElement>("[role=menuitem]:not(:disabled)")?.focus();
    const fechar = (e: Event) => {
      if (!(e.target instanceof Node && menu.current?.contains(e.target))) setAberto(null);
    };
    // Escape closes it also when no item can take the focus.
    const aoTeclar = (e: KeyboardEvent) => {
      if (e.key !== "Escape") return;
      e.preventDefault();
      e.stopPropagation();
      setAberto(null);
      // The keys go on scrolling the document.
      area?.focus({ preventScroll: true });
    };
    document.addEventListener("mousedown", fechar);
    document.addEventListener("keydown", aoTeclar, true);
    window.addEventListener("blur", fechar);
    area?.addEventListener("scroll", fechar);
    return () => {
      document.removeEventListener("keydown", aoTeclar, true);
      document.removeEventListener("mousedown", fechar);
      window.removeEventListener("blur", fechar);
      area?.removeEventListener("scroll", fechar);
    };
  }, [aberto, area]);

  if (!aberto || !doc) return null;
  const chave = chaveSemEspacos(doc);
  const copiar = (texto: string, aviso: string) => {
    setAberto(null);
    area?.focus({ preventScroll: true });
    copiarTexto(texto).then(
      () => app.mostrarToast(aviso),
      () => app.mostrarToast("Não foi possível copiar.", true),
    );
  };
  const aoTeclar = (e: TeclaReact<HTMLDivElement>) => {
    const itens = [...e.currentTarget.querySelectorAll<HTMLButtonElement>("[role=menuitem]:not(:disabled)")];
    const i = itens.indexOf(document.activeElement as HTMLButtonElement);
    if (e.key === "ArrowDown" || e.key === "ArrowUp") {
      e.preventDefault();
      const sentido = e.key === "ArrowDown" ? 1 : -1;
      itens[(i + sentido + itens.length) % itens.length]?.focus();
    }
  };
  // Kept inside the window.
  const estilo = {
    left: Math.max(0, Math.min(aberto.x, window.innerWidth - 240)),
    top: Math.max(0, Math.min(aberto.y, window.innerHeight - 80)),
  };
  return (
    <div ref={menu} className="menu menu-contexto" role="menu" style={estilo} onKeyDown={aoTeclar}>
      <button
        type="button"
        role="menuitem"
        className="menu-item"
        disabled={aberto.selecao === ""}
        onClick={() => copiar(aberto.selecao, "Texto copiado.")}
      >
        Copiar
      </button>
      <button
        type="button"
        role="menuitem"
        className="menu-item"
        disabled={chave === ""}
        onClick={() => copiar(chave, "Chave de acesso copiada.")}
      >
        Copiar chave de acesso
      </button>
    </div>
  );
}
