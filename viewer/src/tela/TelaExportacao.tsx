// The export screen: a stage that shows a document being worked on while the
// host prints the PDFs, and a progress panel that the print rules leave out.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import type { Aplicacao, ExecucaoLote, Palco } from "../contrato";
import { executarLote } from "../fluxos/lote";
import { medirRitmo, textoDoRitmo } from "../fluxos/ritmo";
import { criarRenovacaoDeEstilos, type RenovacaoDeEstilos } from "./renovacaoDeEstilos";

export function TelaExportacao({ app, execucao }: { app: Aplicacao; execucao: ExecucaoLote }) {
  const folhaRef = useRef<HTMLDivElement>(null);
  const renovacaoRef = useRef<RenovacaoDeEstilos | null>(null);
  const canceladoRef = useRef(false);
  const iniciadoRef = useRef(false);
  const [feitos, setFeitos] = useState(0);
  const [nome, setNome] = useState("");
  const [cancelando, setCancelando] = useState(false);
  const [ritmo, setRitmo] = useState("");
  const botaoRef = useRef<HTMLButtonElement>(null);
  const ondeEstaOBotao = useRef<DOMRect | null>(null);
  const n = execucao.trabalhos.length;

  const cancelar = useCallback(() => {
    canceladoRef.current = true;
    setCancelando(true);
  }, []);

  // While the page is laid out for print (a print of the main view) the
  // panel does not exist, though the screen still shows it: a press there
  // would reach the document instead. So a press where the button was last
  // seen cancels too, and so does Escape.
  useLayoutEffect(() => {
    const r = botaoRef.current?.getBoundingClientRect();
    if (r !== undefined && r.width > 0 && r.height > 0) ondeEstaOBotao.current = r;
  });
  useEffect(() => {
    const aoPressionar = (e: PointerEvent) => {
      const r = ondeEstaOBotao.current;
      if (r && e.clientX >= r.left && e.clientX <= r.right && e.clientY >= r.top && e.clientY <= r.bottom) cancelar();
    };
    const aoTeclar = (e: KeyboardEvent) => {
      if (e.key === "Escape") cancelar();
    };
    window.addEventListener("pointerdown", aoPressionar, true);
    window.addEventListener("keydown", aoTeclar);
    return () => {
      window.removeEventListener("pointerdown", aoPressionar, true);
      window.removeEventListener("keydown", aoTeclar);
    };
  }, [cancelar]);

  useEffect(() => {
    const renovacao = criarRenovacaoDeEstilos(document);
    renovacaoRef.current = renovacao;
    return () => renovacao.encerrar();
  }, []);

  useEffect(() => {
    if (iniciadoRef.current) return;
    iniciadoRef.current = true;
    // The stage is written directly, not through a redraw. A hidden run has
    // nobody to show it to.
    const palco: Palco = {
      mostrar(indice, nomeArquivo, doc) {
        const folha = folhaRef.current;
        if (!folha) return;
        renovacaoRef.current?.renovar();
        folha.innerHTML = app.nucleo.renderizarDocumento(doc);
        folha.setAttribute("data-marca", String(indice));
        setNome(nomeArquivo);
      },
      aguardarQuadro() {
        return new Promise((resolver) => requestAnimationFrame(() => resolver()));
      },
    };
    const inicio = performance.now();
    void executarLote(execucao.trabalhos, {
      ponte: app.ponte,
      nucleo: app.nucleo,
      palco: execucao.automatico ? undefined : palco,
      cancelado: () => canceladoRef.current,
      aoProgresso: (p) => {
        setFeitos(p.feitos);
        setRitmo(textoDoRitmo(medirRitmo(p.feitos, n, performance.now() - inicio)));
        if (p.nome) setNome(p.nome);
      },
    }).then((resultado) => app.terminarExecucao(resultado));
  }, [app, execucao, n]);

  const atual = Math.min(feitos + 1, n);
  const porcento = n > 0 ? Math.round((feitos / n) * 100) : 0;

  return (
    <div className="lote">
      <div className="conteudo lote-palco">
        <div ref={folhaRef} className="lote-folha" data-marca="-1" />
      </div>
      {/* biome-ignore lint/a11y/useSemanticElements: a panel of several lines, announced as one status */}
      <div className="lote-painel" role="status" aria-live="polite">
        <div className="lote-linha">{`Gerando PDF ${atual} de ${n}`}</div>
        <div className="lote-barra" role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={porcento}>
          <div className="lote-barra-feita" style={{ width: `${porcento}%` }} />
        </div>
        <div className="lote-arquivo" title={nome || undefined}>
          {nome || "preparando…"}
        </div>
        <div className="lote-ritmo">{ritmo}</div>
        <button ref={botaoRef} type="button" className="btn btn-sec" disabled={cancelando} onClick={cancelar}>
          {cancelando ? "Terminando o atual…" : "Cancelar"}
        </button>
      </div>
    </div>
  );
}
