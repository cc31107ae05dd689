// The window's keys, while the normal screen is shown and no dialog is open.
import { useEffect, useRef } from "react";
import type { Aplicacao, Estado } from "../contrato";
import { noLimiteDeAbas } from "../estado/aplicacao";
import { type Atalho, abaVizinha, atalhoDaTecla } from "../estado/atalhos";
import type { ControleDeZoom } from "./ajuste";
import type { Busca } from "./BarraBusca";

interface Alvos {
  app: Aplicacao;
  estado: Estado;
  zoom: ControleDeZoom;
  busca: Busca;
}

function executar({ app, estado, zoom, busca }: Alvos, atalho: Atalho): void {
  const ids = estado.abas.map((a) => a.id);
  const irPara = (id: string | null | undefined) => {
    if (id) app.setAtiva(id);
  };
  switch (atalho.tipo) {
    case "aba-seguinte":
      irPara(abaVizinha(ids, estado.ativa, 1));
      break;
    case "aba-anterior":
      irPara(abaVizinha(ids, estado.ativa, -1));
      break;
    case "aba":
      irPara(ids[atalho.indice]);
      break;
    case "abrir":
      // Off at the tab limit, like the tab strip's "+".
      if (!noLimiteDeAbas(estado)) void app.abrirArquivos();
      break;
    case "imprimir":
      void app.imprimirAtiva();
      break;
    case "exportar":
      void app.exportarAtiva();
      break;
    case "exportar-pasta":
      if (app.ponte.emDesktop) void app.exportarPasta();
      break;
    case "sair":
      if (app.ponte.emDesktop) app.ponte.fecharJanela();
      break;
    case "sobre":
      app.abrirDialogo("sobre");
      break;
    case "zoom-mais":
      zoom.passo(1);
      break;
    case "zoom-menos":
      zoom.passo(-1);
      break;
    case "zoom-real":
      zoom.definir({ tipo: "fixo", valor: 1 });
      break;
    // Find works on a shown document only.
    case "buscar":
      if (estado.ativa !== "") busca.abrir();
      break;
    case "buscar-seguinte":
      if (estado.ativa !== "") busca.passo(1);
      break;
    case "buscar-anterior":
      if (estado.ativa !== "") busca.passo(-1);
      break;
  }
}

// A dialog, the folder dialog or the result keeps the keys for itself.
function telaLivre(estado: Estado): boolean {
  return estado.dialogo === null && estado.pedidoLote === null && estado.resultado === null && !estado.execucao;
}

export function useAtalhos(alvos: Alvos): void {
  const atual = useRef(alvos);
  atual.current = alvos;
  useEffect(() => {
    const aoTeclar = (e: KeyboardEvent) => {
      if (e.defaultPrevented || !telaLivre(atual.current.estado)) return;
      const atalho = atalhoDaTecla(e);
      if (atalho === null) return;
      e.preventDefault();
      atual.current.app.marcarInteracao();
      executar(atual.current, atalho);
    };
    window.addEventListener("keydown", aoTeclar);
    return () => window.removeEventListener("keydown", aoTeclar);
  }, []);
}
