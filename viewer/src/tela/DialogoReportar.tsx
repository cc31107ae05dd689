// Reporting a problem by hand. This build has no error-reporting service,
// so the dialog says so and cannot send.
import { useState } from "react";
import type { Aplicacao } from "../contrato";
import { podeEnviarRelato, relatorioDisponivel } from "../relatorio/relatorio";
import { Dialogo } from "./Dialogo";

export function DialogoReportar({ app, aoFechar }: { app: Aplicacao; aoFechar: () => void }) {
  const [texto, setTexto] = useState("");
  const disponivel = relatorioDisponivel(app.ponte.emDesktop);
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
      <button type="button" className="btn relatorio-enviar" disabled={!podeEnviarRelato(disponivel, texto)}>
        Enviar
      </button>
    </Dialogo>
  );
}
