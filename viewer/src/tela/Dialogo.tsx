// The one frame every dialog uses: backdrop, "×", Escape, backdrop click,
// focus trap and focus given back on close. Dialogs can stand over one
// another (the folder export over an open dialog), so only the top one
// answers the keyboard.
import { useEffect, useRef, type ReactNode } from "react";

const FOCAVEIS = [
  "a[href]",
  "button:not([disabled])",
  "input:not([disabled])",
  "select:not([disabled])",
  "textarea:not([disabled])",
  '[tabindex]:not([tabindex="-1"])',
].join(",");

function focaveis(caixa: HTMLElement): HTMLElement[] {
  return Array.from(caixa.querySelectorAll<HTMLElement>(FOCAVEIS)).filter(
    (el) => el.tabIndex !== -1 && !el.hasAttribute("disabled"),
  );
}

const pilha: HTMLElement[] = [];

export interface PropsDialogo {
  classe?: string;
  // Accessible name: a text, or the id of the element that names the box.
  rotulo?: string;
  rotuladoPor?: string;
  papel?: "dialog" | "alertdialog";
  aoFechar: () => void;
  children: ReactNode;
}

export function Dialogo({ classe, rotulo, rotuladoPor, papel = "dialog", aoFechar, children }: PropsDialogo) {
  const caixaRef = useRef<HTMLDivElement>(null);
  const aoFecharRef = useRef(aoFechar);
  aoFecharRef.current = aoFechar;

  useEffect(() => {
    const caixa = caixaRef.current!;
    const anterior = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    pilha.push(caixa);
    (focaveis(caixa)[0] ?? caixa).focus();

    const aoTeclar = (e: KeyboardEvent) => {
      if (pilha[pilha.length - 1] !== caixa) return;
      if (e.key === "Escape") {
        e.preventDefault();
        aoFecharRef.current();
        return;
      }
      if (e.key !== "Tab") return;
      const lista = focaveis(caixa);
      if (lista.length === 0) {
        e.preventDefault();
        caixa.focus();
        return;
      }
      const primeiro = lista[0];
      const ultimo = lista[lista.length - 1];
      const atual = document.activeElement;
      const dentro = atual instanceof Node && caixa.contains(atual);
      if (e.shiftKey && (atual === primeiro || !dentro)) {
        e.preventDefault();
        ultimo.focus();
      } else if (!e.shiftKey && (atual === ultimo || !dentro)) {
        e.preventDefault();
        primeiro.focus();
      }
    };
    document.addEventListener("keydown", aoTeclar);
    return () => {
      document.removeEventListener("keydown", aoTeclar);
      pilha.splice(pilha.indexOf(caixa), 1);
      if (anterior?.isConnected) anterior.focus();
    };
  }, []);

  return (
    // biome-ignore lint/a11y/noStaticElementInteractions: a click outside the box closes it; the keyboard has Escape
    // biome-ignore lint/a11y/useKeyWithClickEvents: Escape, handled on the document, is the keyboard's way
    <div
      className="sobre-backdrop"
      onClick={(e) => {
        if (e.target === e.currentTarget) aoFechar();
      }}
    >
      {/* biome-ignore lint/a11y/useAriaPropsSupportedByRole: the role is "dialog" or "alertdialog", both modal */}
      <div
        ref={caixaRef}
        className={classe ? `sobre ${classe}` : "sobre"}
        role={papel}
        aria-modal="true"
        aria-label={rotulo}
        aria-labelledby={rotuladoPor}
        tabIndex={-1}
      >
        <button type="button" className="sobre-x" aria-label="Fechar" title="Fechar" onClick={aoFechar}>
          ×
        </button>
        {children}
      </div>
    </div>
  );
}
