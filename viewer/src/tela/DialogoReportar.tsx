// Reporting a problem by hand: a description sent with the version and the
// system only. When reporting is unavailable the dialog says so and cannot
// send.
import { useState } from "react";
import type { Aplicacao } from "../contrato";
import { podeEnviarRelato, relatorioDisponivel } from "../relatorio/relatorio";
import { Dialogo } from "./Dialogo";

export function DialogoReportar({ app, aoFechar }: { app: Aplicacao; aoFechar: () => void }) {
  const [texto, setTexto] = useState("");
  const [enviando, setEnviando] = useState(false);
  const [enviado, setEnviado] = useState(false);
  const [disponivel, setDisponivel] = useState(() => relatorioDisponivel(app.ponte.emDesktop, app.obter().relatorios));

  const enviar = async () => {
    setEnviando(true);
    const entregue = await app.enviarRelato(texto.trim());
    setEnviando(false);
    if (entregue) setEnviado(true);
    else setDisponivel(false);
  };

  if (enviado) {
    return (
      <Dialogo rotulo="Reportar problema" aoFechar={aoFechar}>
        <h2 className="sobre-titulo">Reportar problema</h2>
        <output className="relatorio-intro relatorio-enviado">
          Relato enviado. Obrigado! Não temos como responder por aqui, mas todo relato é lido.
        </output>
        <button type="button" className="btn relatorio-fechar" onClick={aoFechar}>
          Fechar
        </button>
      </Dialogo>
    );
  }
  return (
    <Dialogo rotulo="Reportar problema" aoFechar={aoFechar}>
      <h2 className="sobre-titulo">Reportar problema</h2>
      <p className="relatorio-intro">
        Descreva o que aconteceu. Enviamos junto a versão e o sistema operacional — <b>nunca</b> o conteúdo do XML.
      </p>
      <textarea
        className="relatorio-textarea"
        rows={5}
        placeholder="O que você tentou fazer e o que aconteceu?"
        aria-label="Descrição do problema"
        value={texto}
        onChange={(e) => setTexto(e.target.value)}
      />
      {!disponivel && <p className="relatorio-aviso">O envio de relatórios não está disponível nesta versão.</p>}
      <button
        type="button"
        className="btn relatorio-enviar"
        disabled={enviando || !podeEnviarRelato(disponivel, texto)}
        onClick={() => void enviar()}
      >
        Enviar
      </button>
    </Dialogo>
  );
}
