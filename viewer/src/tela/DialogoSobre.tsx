import { PAGINA_PRIVACIDADE, SITE } from "../ajustes";
import type { NovaVersao } from "../atualizacao/atualizacao";
import { DATA_DE_COMPILACAO, VERSAO } from "../estado/versao";
import type { Aplicacao } from "../contrato";
import { Dialogo } from "./Dialogo";
import { MarcaTavorin } from "./icones";

interface Props {
  app: Aplicacao;
  aoFechar: () => void;
  novaVersao?: NovaVersao | null;
}

export function DialogoSobre({ app, aoFechar, novaVersao }: Props) {
  const abrir = (url: string) => app.ponte.abrirLink(url);
  return (
    <Dialogo rotulo="Sobre o Dorvane" aoFechar={aoFechar}>
      <div className="sobre-marca">
        <MarcaTavorin tamanho={56} />
      </div>
      <h2 className="sobre-titulo">Dorvane</h2>
      <p className="sobre-versao">
        v{VERSAO}
        <span className="sobre-sep"> · </span>
        compilado em {DATA_DE_COMPILACAO}
      </p>
      <p className="sobre-empresa">Tavorin</p>
      <button type="button" className="sobre-link" onClick={() => abrir(SITE)}>
        {new URL(SITE).host}
      </button>
      {novaVersao && (
        <p className="sobre-atualizacao">
          Nova versão <b>v{novaVersao.versao}</b> disponível.{" "}
          <button type="button" className="sobre-link sobre-link-inline" onClick={() => abrir(novaVersao.url)}>
            Baixar
          </button>
        </p>
      )}
      <p className="sobre-rodape">Dorvane (DANFE NF-e / NFC-e, DACTE CT-e).</p>
      <div className="sobre-acoes">
        <button type="button" className="sobre-link" onClick={() => app.abrirDialogo("doacao")}>
          Doar R$ 1
        </button>
        {app.ponte.emDesktop && (
          <button type="button" className="sobre-link" onClick={() => app.abrirDialogo("reportar")}>
            Reportar problema
          </button>
        )}
      </div>
      <button type="button" className="sobre-privacidade" onClick={() => abrir(PAGINA_PRIVACIDADE)}>
        Política de Privacidade
      </button>
    </Dialogo>
  );
}
