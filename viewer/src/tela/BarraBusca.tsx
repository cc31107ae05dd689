// The find bar over the document (Ctrl+F): marks every match in the shown
// form, steps through them with Enter, Shift+Enter and F3, and says which one
// is current as "n de m". Escape closes it and takes the marks away.
import { type KeyboardEvent, useCallback, useEffect, useRef, useState } from "react";
import { destacarAtual, limparMarcas, marcarAchados } from "./marcasDeBusca";

export interface Busca {
  aberta: boolean;
  texto: string;
  indice: number;
  total: number;
  // Opens the bar, or selects its text when already open.
  abrir(): void;
  fechar(): void;
  mudarTexto(texto: string): void;
  passo(sentido: 1 | -1): void;
  // Grows on every abrir, so the field takes the focus again.
  pedidoDeFoco: number;
}

// `documento` names the form shown: another form is searched anew.
export function useBusca(area: HTMLElement | null, documento: string): Busca {
  const [aberta, setAberta] = useState(false);
  const [texto, setTexto] = useState("");
  const [indice, setIndice] = useState(0);
  const [total, setTotal] = useState(0);
  const [pedidoDeFoco, setPedidoDeFoco] = useState(0);
  const marcas = useRef<HTMLElement[]>([]);

  useEffect(() => {
    if (!area) return;
    marcas.current = aberta && documento !== "" ? marcarAchados(area, texto) : [];
    if (marcas.current.length === 0) limparMarcas(area);
    setTotal(marcas.current.length);
    setIndice(0);
    destacarAtual(marcas.current, 0);
    return () => limparMarcas(area);
  }, [area, aberta, texto, documento]);
  useEffect(() => destacarAtual(marcas.current, indice), [indice]);

  const abrir = useCallback(() => {
    setAberta(true);
    setPedidoDeFoco((n) => n + 1);
  }, []);
  const fechar = useCallback(() => setAberta(false), []);
  const passo = useCallback(
    (sentido: 1 | -1) => {
      if (!aberta) {
        abrir();
        return;
      }
      const n = marcas.current.length;
      if (n === 0) return;
      setIndice((i) => (i + sentido + n) % n);
    },
    [aberta, abrir],
  );
  return { aberta, texto, indice, total, abrir, fechar, mudarTexto: setTexto, passo, pedidoDeFoco };
}

export function textoDaContagem(busca: Pick<Busca, "texto" | "indice" | "total">): string {
  if (busca.texto.trim() === "") return "";
  return busca.total === 0 ? "Nenhum resultado" : `${busca.indice + 1} de ${busca.total}`;
}

export function BarraBusca({ busca, aoFechar }: { busca: Busca; aoFechar: () => void }) {
  const campo = useRef<HTMLInputElement>(null);
  const { pedidoDeFoco } = busca;
  useEffect(() => {
    if (pedidoDeFoco === 0) return;
    campo.current?.focus();
    campo.current?.select();
  }, [pedidoDeFoco]);

  if (!busca.aberta) return null;
  const aoTeclar = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === "Enter") {
      e.preventDefault();
      busca.passo(e.shiftKey ? -1 : 1);
    } else if (e.key === "Escape") {
      e.preventDefault();
      e.stopPropagation();
      aoFechar();
    }
  };
  const contagem = textoDaContagem(busca);
  return (
    <search className="busca">
      <input
        ref={campo}
        type="search"
        className="busca-campo"
        aria-label="Localizar no documento"
        placeholder="Localizar no documento"
        value={busca.texto}
        onChange={(e) => busca.mudarTexto(e.target.value)}
        onKeyDown={aoTeclar}
      />
      <output className={busca.total === 0 ? "busca-contagem busca-nada" : "busca-contagem"} aria-live="polite">
        {contagem}
      </output>
      <button
        type="button"
        className="busca-botao"
        aria-label="Resultado anterior"
        title="Resultado anterior (Shift+Enter)"
        disabled={busca.total === 0}
        onClick={() => busca.passo(-1)}
      >
        ↑
      </button>
      <button
        type="button"
        className="busca-botao"
        aria-label="Próximo resultado"
        title="Próximo resultado (Enter, F3)"
        disabled={busca.total === 0}
        onClick={() => busca.passo(1)}
      >
        ↓
      </button>
      <button type="button" className="busca-botao" aria-label="Fechar busca" title="Fechar (Esc)" onClick={aoFechar}>
        ×
      </button>
    </search>
  );
}
