import { useEffect, useState, useSyncExternalStore } from "react";
import type { NovaVersao } from "../atualizacao/atualizacao";
import type { Aplicacao, Estado } from "../contrato";
import { Abas } from "./Abas";
import { useJanelaEstreita } from "./ajuste";
import { AreaDocumento } from "./AreaDocumento";
import { BarraFerramentas } from "./BarraFerramentas";
import { DialogoConfig } from "./DialogoConfig";
import { DialogoDoacao } from "./DialogoDoacao";
import { DialogoLote } from "./DialogoLote";
import { DialogoSobre } from "./DialogoSobre";
import { DialogoReportar } from "./DialogoReportar";
import { DialogoFalha, DialogoResultado } from "./DialogosFalha";
import { FaixaErro } from "./FaixaErro";
import { useNovaVersao } from "./novaVersao";
import { TelaExportacao } from "./TelaExportacao";

interface PropsDialogoAberto {
  app: Aplicacao;
  estado: Estado;
  novaVersao: NovaVersao | null;
}

function DialogoAberto({ app, estado, novaVersao }: PropsDialogoAberto) {
  const fechar = () => app.fecharDialogo();
  switch (estado.dialogo) {
    case "falha":
      return estado.falhas.length > 0 ? <DialogoFalha falhas={estado.falhas} aoFechar={fechar} /> : null;
    case "sobre":
      return <DialogoSobre app={app} aoFechar={fechar} novaVersao={novaVersao} />;
    case "config":
      return app.ponte.emDesktop ? <DialogoConfig app={app} aoFechar={fechar} /> : null;
    case "doacao":
      return <DialogoDoacao app={app} aoFechar={fechar} />;
    case "reportar":
      return app.ponte.emDesktop ? <DialogoReportar app={app} aoFechar={fechar} /> : null;
    default:
      return null;
  }
}

export function Aplicativo({ app }: { app: Aplicacao }) {
  const estado = useSyncExternalStore(app.assinar, app.obter);
  const estreita = useJanelaEstreita();
  // The manual choice, once made, wins over the window's width.
  const [ajusteManual, setAjusteManual] = useState<boolean | null>(null);
  const ajuste = ajusteManual ?? estreita;

  useEffect(() => app.iniciar(), [app]);
  const novaVersao = useNovaVersao(app.ponte);

  if (estado.execucao) return <TelaExportacao app={app} execucao={estado.execucao} />;

  const { aviso } = estado;
  return (
    <div className="app">
      <BarraFerramentas
        app={app}
        estado={estado}
        estreita={estreita}
        ajuste={ajuste}
        alternarAjuste={() => setAjusteManual(!ajuste)}
        novaVersao={novaVersao}
      />
      <Abas app={app} abas={estado.abas} ativa={estado.ativa} />
      <AreaDocumento app={app} estado={estado} ajuste={ajuste} />
      {estado.carregando > 0 && (
        // biome-ignore lint/a11y/useSemanticElements: a floating indicator, announced as a status
        <div className="carregando" role="status" aria-live="polite">
          <span className="carregando-roda" aria-hidden="true" />
          Abrindo documento…
        </div>
      )}
      {aviso && (
        <div
          key={aviso.serie}
          className={aviso.erro ? "aviso aviso-erro" : "aviso"}
          role={aviso.erro ? "alert" : "status"}
        >
          {aviso.texto}
          {aviso.detalhe !== undefined && (
            <span className="aviso-detalhe" title={aviso.detalhe}>
              {aviso.detalhe}
            </span>
          )}
          {aviso.acao && (
            <button type="button" className="aviso-acao" onClick={aviso.acao.executar}>
              {aviso.acao.rotulo}
            </button>
          )}
        </div>
      )}
      {app.ponte.emDesktop && estado.erroPendente && <FaixaErro app={app} />}
      <DialogoAberto app={app} estado={estado} novaVersao={novaVersao} />
      {estado.pedidoLote && <DialogoLote key={estado.pedidoLote.pasta} app={app} pedido={estado.pedidoLote} />}
      {estado.resultado && (
        <DialogoResultado
          resultado={estado.resultado}
          aoFechar={() => app.fecharResultado()}
          aoAbrirPasta={app.ponte.emDesktop ? (pasta) => void app.abrirCaminho(pasta) : undefined}
        />
      )}
    </div>
  );
}
