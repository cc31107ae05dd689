// Headless Chromium (Debian's `chromium`) driven through the DevTools
// protocol over a pipe (--remote-debugging-pipe: messages of JSON ended by a
// NUL byte on file descriptors 3 and 4), so no port is opened and no client
// library is needed. One page, attached with a flat session.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { ate, esperar } from "../e2e/webdriver.mjs";

export { ate };

// Chromium with a profile of its own and nothing of its background traffic
// (updates, metrics, sync, safe browsing, translation): the page's requests
// are then all there is.
export async function abrirChromium({ largura = 1280, altura = 900 } = {}) {
  const perfil = fs.mkdtempSync(path.join(os.tmpdir(), "dorvane-chromium-"));
  const args = [
    "--headless=new",
    "--remote-debugging-pipe",
    `--user-data-dir=${perfil}`,
    `--window-size=${largura},${altura}`,
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-default-apps",
    "--disable-sync",
    "--disable-extensions",
    "--disable-domain-reliability",
    "--disable-client-side-phishing-detection",
    "--disable-features=Translate,OptimizationHints,MediaRouter,InterestFeedContentSuggestions,AutofillServerCommunication",
    "--metrics-recording-only",
    "--no-pings",
    "--safebrowsing-disable-auto-update",
    "--disable-gpu",
    "--font-render-hinting=none",
  ];
  // As root (CI, containers) the sandbox cannot start.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const processo = spawn(process.env.CHROMIUM ?? "chromium", args, {
    stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"],
  });
  let registro = "";
  processo.stderr.on("data", (d) => {
    registro = (registro + d).slice(-20000);
  });
  const [, , , escrita, leitura] = processo.stdio;

  let proximo = 1;
  const pendentes = new Map();
  const ouvintes = new Set();
  let resto = Buffer.alloc(0);
  leitura.on("data", (pedaco) => {
    resto = Buffer.concat([resto, pedaco]);
    for (let fim = resto.indexOf(0); fim >= 0; fim = resto.indexOf(0)) {
      const mensagem = JSON.parse(resto.subarray(0, fim).toString("utf8"));
      resto = resto.subarray(fim + 1);
      if (mensagem.id !== undefined) {
        const p = pendentes.get(mensagem.id);
        pendentes.delete(mensagem.id);
        if (mensagem.error) p?.rejeitar(new Error(`${p.metodo}: ${JSON.stringify(mensagem.error)}`));
        else p?.resolver(mensagem.result);
      } else {
        for (const o of ouvintes) o(mensagem);
      }
    }
  });
  const fechado = new Promise((ok) => processo.on("exit", ok));

  const enviar = (method, params = {}, sessionId) =>
    new Promise((resolver, rejeitar) => {
      const id = proximo++;
      pendentes.set(id, { resolver, rejeitar, metodo: method });
      escrita.write(`${JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) })}\0`);
    });

  const { targetId } = await enviar("Target.createTarget", {
    url: "about:blank",
  });
  const { sessionId } = await enviar("Target.attachToTarget", {
    targetId,
    flatten: true,
  });
  const pagina = {
    // A command of the page's session.
    enviar: (metodo, params) => enviar(metodo, params, sessionId),
    // `f` gets every event of the page as {method, params}; answers the undo.
    ouvir(f) {
      const o = (m) => {
        if (m.sessionId === sessionId) f(m);
      };
      ouvintes.add(o);
      return () => ouvintes.delete(o);
    },
    // The value of a script expression in the page (awaited when a promise).
    async avaliar(expressao, { gesto = false } = {}) {
      const r = await enviar(
        "Runtime.evaluate",
        {
          expression: expressao,
          returnByValue: true,
          awaitPromise: true,
          userGesture: gesto,
        },
        sessionId,
      );
      if (r.exceptionDetails) throw new Error(`${expressao}: ${JSON.stringify(r.exceptionDetails)}`);
      return r.result.value;
    },
    registro: () => registro,
    async fechar() {
      // Closed as a person would close it, so it stops writing its profile.
      await Promise.race([enviar("Browser.close").catch(() => {}), esperar(5000)]);
      await Promise.race([fechado, esperar(10000)]);
      if (processo.exitCode === null && processo.signalCode === null) {
        processo.kill("SIGKILL");
        await fechado;
      }
      // Its helper processes may still be writing for a moment.
      for (let vez = 0; ; vez++) {
        try {
          fs.rmSync(perfil, { recursive: true, force: true });
          break;
        } catch (e) {
          if (vez >= 40) throw e;
          await esperar(250);
        }
      }
    },
  };
  return pagina;
}
