// The forms' stylesheet first, the screen's after it: one stylesheet in all.
import "../../render/estilo/fontes.css";
import "../../render/estilo/base.css";
import "../../render/estilo/danfe.css";
import "../../render/estilo/nfce.css";
import "../../render/estilo/dacte.css";
import "../../render/estilo/avisos.css";
import "../../render/estilo/reforma.css";
import "./tela/tela.css";

import { createRoot } from "react-dom/client";
import { criarAplicacao } from "./estado/aplicacao";
import { avisarPronto, prepararPagina } from "./estado/pagina";
import { nucleoAdiado, obterNucleo } from "./nucleo/nucleo";
import { carregarNucleoWeb } from "./nucleo/web";
import { carregarFontes } from "./ponte/fontes";
import { criarPonte } from "./ponte/ponte";
import { Aplicativo } from "./tela/Aplicativo";
import { LimiteDeErro } from "./tela/LimiteDeErro";

const ponte = criarPonte();
// Inside the program the extension has put the core on window already; in a
// browser it is the WebAssembly one, fetched when the first file comes, so
// a visit that opens nothing never loads it.
const web = ponte.emDesktop || window.dorvaneNucleo ? null : nucleoAdiado(() => carregarNucleoWeb());
const nucleo = web?.nucleo ?? obterNucleo();
const app = criarAplicacao({ ponte, nucleo, nucleoPronto: web?.pronto });

// The forms' fonts, fetched now, are in before the first document is laid
// out, which then happens once, in them.
void carregarFontes();

prepararPagina(ponte);
createRoot(document.getElementById("root")!).render(
  <LimiteDeErro app={app}>
    <Aplicativo app={app} />
  </LimiteDeErro>,
);
avisarPronto(ponte);
