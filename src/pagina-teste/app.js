// Provisional page: calls the host's commands and shows what they answer; it
// reads each file with the core inside the page (window.dorvaneNucleo) and
// shows its printed form; in a hidden PDF export it renders each job and
// writes its PDF.
"use strict";

function chamar(comando, argumentos = {}) {
  return window.webkit.messageHandlers.dorvane.postMessage({ comando, argumentos });
}

function registrar(texto) {
  const item = document.createElement("li");
  item.textContent = texto;
  document.getElementById("registro").append(item);
}

async function mostrar(comando, argumentos) {
  try {
    const r = await chamar(comando, argumentos);
    registrar(`${comando} → ${JSON.stringify(r)}`);
    return r;
  } catch (e) {
    registrar(`${comando} ✗ ${e.message ?? e}`);
    throw e;
  }
}

// Reads the file and draws its form; throws the host's or the reader's
// message. The fragment is the renderer's escaped output, inserted as is.
async function desenhar(caminho) {
  const nucleo = window.dorvaneNucleo;
  if (nucleo === undefined) throw new Error("O núcleo do documento não foi carregado.");
  const doc = nucleo.lerDocumento(await chamar("ler_arquivo", { caminho }));
  document.getElementById("documento").innerHTML = nucleo.renderizarDocumento(doc);
  document.title = nucleo.tituloDocumento(doc, caminho.split("/").pop());
}

// Two display frames: the document is laid out before it is printed.
const quadros = () =>
  new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(() => ok())));

async function exportar(trabalhos) {
  document.body.classList.add("exportando");
  for (const { origem, destino } of trabalhos) {
    try {
      await desenhar(origem);
      await quadros();
      await chamar("exportar_pdf", { caminho: destino });
    } catch (e) {
      // A failed job does not stop the others.
    }
  }
  window.close();
}

async function iniciar() {
  setTimeout(() => mostrar("app_pronto"), 0);
  window.addEventListener("abrir-xml", (e) => registrar(`abrir-xml ${JSON.stringify(e.detail)}`));
  const contexto = await mostrar("contexto_inicial");
  const trabalhos = await mostrar("pdf_auto");
  if (contexto.oculto && trabalhos.length > 0) return exportar(trabalhos);
  for (const caminho of await mostrar("arquivo_inicial")) {
    try {
      await desenhar(caminho);
    } catch (e) {
      if (contexto.oculto) await chamar("erro_headless", { msg: String(e.message ?? e) });
      registrar(String(e.message ?? e));
    }
  }
  const tipo = await mostrar("print_auto");
  if (tipo !== null) setTimeout(() => mostrar("abrir_dialogo_impressao", { kind: tipo }), 400);
}

// For tests driving the page.
window.dorvane = { chamar };
iniciar();
