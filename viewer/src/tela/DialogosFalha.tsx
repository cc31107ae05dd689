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

function textoCancelado(n: number): string {
  return n === 1
    ? "Exportação cancelada: 1 arquivo ficou sem PDF."
    : `Exportação cancelada: ${n} arquivos ficaram sem PDF.`;
}

function textoPulados(n: number): string {
  return n === 1 ? "1 arquivo pulado, já tinha PDF:" : `${n} arquivos pulados, já tinham PDF:`;
}

interface PropsResultado {
  resultado: ResultadoExportacao;
  aoFechar: () => void;
  // Absent outside the program: no folder to show.
  aoAbrirPasta?: (pasta: string) => void;
}

export function DialogoResultado({ resultado, aoFechar, aoAbrirPasta }: PropsResultado) {
  const { gerados, falhas, naoIniciados = 0, pulados = [], pasta } = resultado;
  const f = falhas.length;
  return (
    <Dialogo classe="falha" rotulo="Resultado da exportação" aoFechar={aoFechar}>
      <h2 className="sobre-titulo falha-titulo">{gerados === 1 ? "1 PDF gerado" : `${gerados} PDFs gerados`}</h2>
      {naoIniciados > 0 && <p className="falha-resumo resultado-cancelado">{textoCancelado(naoIniciados)}</p>}
      {f > 0 && (
        <>
          <p className="falha-resumo">
            {f === 1 ? "1 arquivo não pôde ser convertido:" : `${f} arquivos não puderam ser convertidos:`}
          </p>
          <ListaFalhas falhas={falhas} />
        </>
      )}
      {pulados.length > 0 && (
        <>
          <p className="falha-resumo">{textoPulados(pulados.length)}</p>
          <ul className="falha-lista resultado-pulados">
            {pulados.map((nome, i) => (
              // biome-ignore lint/suspicious/noArrayIndexKey: the list never changes while shown, and two files may share a name
              <li key={i} className="resultado-pulado" title={nome}>
                {nome}
              </li>
            ))}
          </ul>
        </>
      )}
      <div className="falha-acoes">
        {pasta !== undefined && aoAbrirPasta && (
          <button type="button" className="btn btn-sec resultado-abrir-pasta" onClick={() => aoAbrirPasta(pasta)}>
            Abrir pasta
          </button>
        )}
        <button type="button" className="btn falha-ok" onClick={aoFechar}>
          OK
        </button>
      </div>
    </Dialogo>
  );
}
