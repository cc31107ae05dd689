// When drawing the screen fails, everything is replaced by a way out.
import { Component, type ErrorInfo, type ReactNode } from "react";

interface Estado {
  falhou: boolean;
}

export class LimiteDeErro extends Component<{ children: ReactNode }, Estado> {
  state: Estado = { falhou: false };

  static getDerivedStateFromError(): Estado {
    return { falhou: true };
  }

  componentDidCatch(erro: Error, info: ErrorInfo): void {
    console.error("Erro de render:", erro, info.componentStack);
  }

  render(): ReactNode {
    if (!this.state.falhou) return this.props.children;
    return (
      <div className="erro-boundary" role="alert">
        <h1 className="erro-boundary-titulo">Algo deu errado ao exibir o documento.</h1>
        <p>Pode ser um XML fora do padrão esperado. Recarregue a página e tente outro arquivo.</p>
        <button type="button" className="btn" onClick={() => window.location.reload()}>
          Recarregar
        </button>
      </div>
    );
  }
}
