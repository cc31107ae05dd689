// The failure dialog (files not opened) and the folder export's result.
import { useId } from "react";
import type { Falha, ResultadoExportacao } from "../contrato";
import { Dialogo } from "./Dialogo";

function ListaFalhas({ falhas }: { falhas: readonly Falha[] }) {
  return (
    <ul className="falha-lista">
      {falhas.map((f, i) => (
        // biome-ignore lint/suspicious/noArrayIndexKey: the list never changes while shown, and two files may share a name
        <li key={i} className="falha-item">
          <div className="falha-nome" title={f.nome}>
            {f.nome}
          </div>
          <div className="falha-motivo">{f.motivo}</div>
        </li>
      ))}
    </ul>
  );
}

export function DialogoFalha({ falhas, aoFechar }: { falhas: readonly Falha[]; aoFechar: () => void }) {
  const idTitulo = useId();
  const titulo =
    falhas.length === 1 ? "Não foi possível abrir o arquivo" : `${falhas.length} arquivos não puderam ser abertos`;
  return (
    <Dialogo classe="falha" papel="alertdialog" rotuladoPor={idTitulo} aoFechar={aoFechar}>
      <h2 id={idTitulo} className="sobre-titulo falha-titulo">
        {titulo}
      </h2>
      <ListaFalhas falhas={falhas} />
      <div className="falha-acoes">
        <button type="button" className="btn falha-ok" onClick={aoFechar}>
          OK
        </button>
      </div>
    </Dialogo>
  );
}

export function DialogoResultado({ resultado, aoFechar }: { resultado: ResultadoExportacao; aoFechar: () => void }) {
  const { gerados, falhas } = resultado;
  const f = falhas.length;
  return (
    <Dialogo classe="falha" rotulo="Resultado da exportação" aoFechar={aoFechar}>
      <h2 className="sobre-titulo falha-titulo">{gerados === 1 ? "1 PDF gerado" : `${gerados} PDFs gerados`}</h2>
      {f > 0 && (
        <>
          <p className="falha-resumo">
            {f === 1 ? "1 arquivo não pôde ser convertido:" : `${f} arquivos não pôderam ser convertidos:`}
          </p>
          <ListaFalhas falhas={falhas} />
        </>
      )}
      <div className="falha-acoes">
        <button type="button" className="btn falha-ok" onClick={aoFechar}>
          OK
        </button>
      </div>
    </Dialogo>
  );
}
