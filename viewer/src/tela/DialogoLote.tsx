// Folder export: where the PDFs go and what to do with those that exist.
import { useEffect, useState } from "react";
import type { Aplicacao, PedidoLote } from "../contrato";
import { alvosDoLote, criarConferencia, puladosDoLote, trabalhosDoLote } from "../fluxos/lote";
import { Dialogo } from "./Dialogo";

export function DialogoLote({ app, pedido }: { app: Aplicacao; pedido: PedidoLote }) {
  const { pasta, arquivos } = pedido;
  const [conferencia] = useState(() => criarConferencia(app.ponte, arquivos));
  const [conferido, setConferido] = useState(() => conferencia.obter());
  const [substituir, setSubstituir] = useState(false);

  useEffect(() => {
    const parar = conferencia.assinar(() => setConferido(conferencia.obter()));
    conferencia.definirDestino(pasta);
    setConferido(conferencia.obter());
    return parar;
  }, [conferencia, pasta]);

  const destino = conferido.destino || pasta;
  const existentes = conferido.existentes;

  const escolherOutra = async () => {
    const escolhida = await app.ponte.escolherPasta("Onde salvar os PDFs");
    if (!escolhida) return;
    conferencia.definirDestino(escolhida);
    setConferido(conferencia.obter());
  };

  let conflitos = 0;
  let trabalhos = null;
  if (existentes !== null) {
    const ja = new Set(existentes);
    conflitos = alvosDoLote(arquivos, destino).filter((alvo) => ja.has(alvo)).length;
    trabalhos = trabalhosDoLote(arquivos, destino, existentes, substituir);
  }

  let rotulo: string;
  if (trabalhos === null) rotulo = "Conferindo…";
  else if (trabalhos.length === 0) rotulo = "Nada a exportar";
  else rotulo = trabalhos.length === 1 ? "Exportar 1 PDF" : `Exportar ${trabalhos.length} PDFs`;

  const n = arquivos.length;
  return (
    <Dialogo classe="lote-config" rotulo="Exportar uma pasta" aoFechar={() => app.fecharPedidoLote()}>
      <h2 className="sobre-titulo lote-config-titulo">
        {n === 1 ? "1 arquivo XML nesta pasta" : `${n} arquivos XML nesta pasta`}
      </h2>
      <div className="lote-config-pasta" title={pasta}>
        {pasta}
      </div>
      <div className="lote-config-linha">
        <span>Salvar os PDFs em</span>
        <b className="lote-config-destino" title={destino}>
          {destino === pasta ? "a mesma pasta" : destino}
        </b>
        <button type="button" className="btn btn-sec" onClick={() => void escolherOutra()}>
          Escolher outra…
        </button>
      </div>
      {conflitos > 0 && (
        // biome-ignore lint/a11y/useSemanticElements: the radio group is laid out as one of the dialog's rows
        <div className="lote-config-conflito" role="group" aria-label="PDFs existentes">
          <p>{conflitos === 1 ? "1 PDF já existe no destino" : `${conflitos} PDFs já existem no destino`}</p>
          <label>
            <input type="radio" name="sobrescrita" checked={!substituir} onChange={() => setSubstituir(false)} />{" "}
            <b>Pular</b> os que já têm PDF
          </label>
          <label>
            <input type="radio" name="sobrescrita" checked={substituir} onChange={() => setSubstituir(true)} />{" "}
            <b>Substituir</b> os PDFs existentes
          </label>
        </div>
      )}
      <div className="lote-config-acoes">
        <button type="button" className="btn btn-sec" onClick={() => app.fecharPedidoLote()}>
          Cancelar
        </button>
        <button
          type="button"
          className="btn"
          disabled={trabalhos === null || trabalhos.length === 0}
          onClick={() =>
            trabalhos &&
            trabalhos.length > 0 &&
            app.iniciarExecucao(trabalhos, { pasta: destino, pulados: puladosDoLote(arquivos, trabalhos) })
          }
        >
          {rotulo}
        </button>
      </div>
    </Dialogo>
  );
}
