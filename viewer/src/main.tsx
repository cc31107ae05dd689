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
import { obterNucleo } from "./nucleo/nucleo";
import { criarPonte } from "./ponte/ponte";
import { Aplicativo } from "./tela/Aplicativo";
import { LimiteDeErro } from "./tela/LimiteDeErro";

const ponte = criarPonte();
const nucleo = obterNucleo();
const app = criarAplicacao({ ponte, nucleo });

// Every form prints in the serif faces and the key's mono: fetched now, they
// are in before the first document is laid out, which then happens once.
for (const face of ['400 1em "Dorvane Serif"', '700 1em "Dorvane Serif"', '700 1em "Dorvane Mono"']) {
  document.fonts?.load(face).catch(() => {});
}

prepararPagina(ponte);
createRoot(document.getElementById("root")!).render(
  <LimiteDeErro>
    <Aplicativo app={app} />
  </LimiteDeErro>,
);
avisarPronto(ponte);
