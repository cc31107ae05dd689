// When drawing the screen fails, everything is replaced by a way out, and,
// when reporting is available, the offer to send what went wrong.
import { Component, type ErrorInfo, type ReactNode } from "react";
import type { Aplicacao } from "../contrato";
import { relatorioDisponivel, textoDiagnostico } from "../relatorio/relatorio";

interface Estado {
  erro: Error | null;
  detalhe: boolean;
  enviado: boolean;
}

export class LimiteDeErro extends Component<{ app: Aplicacao; children: ReactNode }, Estado> {
  state: Estado = { erro: null, detalhe: false, enviado: false };

  static getDerivedStateFromError(erro: unknown): Partial<Estado> {
    return { erro: erro instanceof Error ? erro : new Error(String(erro)) };
  }

  componentDidCatch(erro: Error, info: ErrorInfo): void {
    console.error("Erro de render:", erro, info.componentStack);
  }

  // Sent without waiting: the screen says so at once.
  private enviar(erro: Error): void {
    void this.props.app.enviarExcecao(erro);
    this.setState({ enviado: true });
  }

  render(): ReactNode {
    const { erro, detalhe, enviado } = this.state;
    if (erro === null) return this.props.children;
    const { app } = this.props;
    const podeEnviar = relatorioDisponivel(app.ponte.emDesktop, app.obter().relatorios);
    return (
      <div className="erro-boundary" role="alert">
        <h1 className="erro-boundary-titulo">Algo deu errado ao exibir o documento.</h1>
        <p>Pode ser um XML fora do padrão esperado. Recarregue a página e tente outro arquivo.</p>
        <div className="erro-boundary-acoes">
          <button type="button" className="btn" onClick={() => window.location.reload()}>
            Recarregar
          </button>
          {podeEnviar && !enviado && (
            <>
              <button
                type="button"
                className="relatorio-link"
                aria-expanded={detalhe}
                onClick={() => this.setState({ detalhe: !detalhe })}
              >
                {detalhe ? "Ocultar" : "Ver o que será enviado"}
              </button>
              <button type="button" className="btn relatorio-enviar" onClick={() => this.enviar(erro)}>
                Enviar relatório
              </button>
            </>
          )}
        </div>
        {podeEnviar && enviado && <p className="erro-boundary-enviado">Relatório enviado. Obrigado.</p>}
        {podeEnviar && !enviado && detalhe && <pre className="relatorio-diag">{textoDiagnostico(erro)}</pre>}
      </div>
    );
  }
}
