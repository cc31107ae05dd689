// The banner of an unexpected error. This build has no error-reporting
// service, so the banner only points to the way of reporting by hand.
import type { Aplicacao } from "../contrato";

export function FaixaErro({ app }: { app: Aplicacao }) {
  return (
    <div className="faixas-flutuantes">
      <div className="relatorio-faixa" role="alert">
        <span className="relatorio-texto">
          Ocorreu um erro. Se persistir, use “Reportar problema” em <b>Sobre</b>.
        </span>
        <button
          type="button"
          className="relatorio-x"
          aria-label="Fechar"
          title="Fechar"
          onClick={() => app.limparErro()}
        >
          ×
        </button>
      </div>
    </div>
  );
}
