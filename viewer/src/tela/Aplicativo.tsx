import { useEffect, useState, useSyncExternalStore } from "react";
import type { NovaVersao } from "../atualizacao/atualizacao";
import type { Aplicacao, Estado } from "../contrato";
import { Abas } from "./Abas";
import { useControleDeZoom } from "./ajuste";
import { AreaDocumento } from "./AreaDocumento";
import { BarraBusca, useBusca } from "./BarraBusca";
import { BarraFerramentas } from "./BarraFerramentas";
import { DialogoConfig } from "./DialogoConfig";
import { DialogoDoacao } from "./DialogoDoacao";
import { DialogoLote } from "./DialogoLote";
import { DialogoSobre } from "./DialogoSobre";
import { DialogoReportar } from "./DialogoReportar";
import { DialogoFalha, DialogoResultado } from "./DialogosFalha";
import { relatorioDisponivel } from "../relatorio/relatorio";
import { FaixaErro } from "./FaixaErro";
import { MenuContexto } from "./MenuContexto";
import { useNovaVersao } from "./novaVersao";
import { TelaExportacao } from "./TelaExportacao";
import { useAtalhos } from "./useAtalhos";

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
  const [area, setArea] = useState<HTMLElement | null>(null);
  const zoom = useControleDeZoom(area);
  const ativa = estado.abas.find((a) => a.id === estado.ativa);
  const busca = useBusca(area, ativa?.id ?? "");
  useAtalhos({ app, estado, zoom, busca });

  useEffect(() => app.iniciar(), [app]);
  const novaVersao = useNovaVersao(app.ponte);

  if (estado.execucao) return <TelaExportacao app={app} execucao={estado.execucao} />;

  const { aviso } = estado;
  const fecharBusca = () => {
    busca.fechar();
    area?.focus();
  };
  return (
    <div className="app">
      <BarraFerramentas app={app} estado={estado} zoom={zoom} novaVersao={novaVersao} />
      <Abas app={app} abas={estado.abas} ativa={estado.ativa} />
      <div className="area-doc">
        <AreaDocumento app={app} estado={estado} aoArea={setArea} />
        {ativa && <BarraBusca busca={busca} aoFechar={fecharBusca} />}
      </div>
      <MenuContexto app={app} area={area} doc={ativa?.doc} />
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
      {app.ponte.emDesktop && estado.erroPendente && (
        <FaixaErro app={app} erro={estado.erroPendente} disponivel={relatorioDisponivel(true, estado.relatorios)} />
      )}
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
