// The banner of an unexpected error: it offers to send a report (and shows
// what would be sent) when reporting is available, else it points to the way
// of reporting by hand. Nothing is sent without the user's press.
import { type ReactNode, useMemo, useState } from "react";
import type { Aplicacao } from "../contrato";
import { textoDiagnostico } from "../relatorio/relatorio";

type Fase = "oferta" | "detalhe" | "enviado" | "indisponivel";

export function FaixaErro({ app, erro, disponivel }: { app: Aplicacao; erro: Error; disponivel: boolean }) {
  // Until the user acts, the first state follows whether reporting is
  // available, which the start context may settle after the error came.
  const [escolhida, setEscolhida] = useState<Fase | null>(null);
  const [enviando, setEnviando] = useState(false);
  const fase = escolhida ?? (disponivel ? "oferta" : "indisponivel");
  const diagnostico = useMemo(() => textoDiagnostico(erro), [erro]);

  const enviar = async () => {
    setEnviando(true);
    const entregue = await app.enviarExcecao(erro);
    setEnviando(false);
    setEscolhida(entregue ? "enviado" : "indisponivel");
  };
  const fechar = (
    <button type="button" className="relatorio-x" aria-label="Fechar" title="Fechar" onClick={() => app.limparErro()}>
      ×
    </button>
  );

  let conteudo: ReactNode;
  if (fase === "enviado") {
    conteudo = (
      <>
        <span className="relatorio-texto">Relatório enviado. Obrigado — isso ajuda a corrigir o problema.</span>
        {fechar}
      </>
    );
  } else if (fase === "indisponivel") {
    conteudo = (
      <>
        <span className="relatorio-texto">
          Ocorreu um erro. Se persistir, use “Reportar problema” em <b>Sobre</b>.
        </span>
        {fechar}
      </>
    );
  } else {
    const detalhe = fase === "detalhe";
    conteudo = (
      <div className="relatorio-corpo">
        <div className="relatorio-linha">
          <span className="relatorio-texto">Ocorreu um erro. Deseja enviar um relatório para o desenvolvedor?</span>
          <span className="relatorio-acoes">
            <button
              type="button"
              className="relatorio-link"
              aria-expanded={detalhe}
              onClick={() => setEscolhida(detalhe ? "oferta" : "detalhe")}
            >
              {detalhe ? "Ocultar" : "Ver o que será enviado"}
            </button>
            <button type="button" className="btn relatorio-enviar" disabled={enviando} onClick={() => void enviar()}>
              Enviar relatório
            </button>
            <button type="button" className="relatorio-link" onClick={() => app.limparErro()}>
              Agora não
            </button>
          </span>
        </div>
        {detalhe && <pre className="relatorio-diag">{diagnostico}</pre>}
      </div>
    );
  }
  return (
    <div className="faixas-flutuantes">
      <div className="relatorio-faixa" role={fase === "enviado" ? "status" : "alert"}>
        {conteudo}
      </div>
    </div>
  );
}
