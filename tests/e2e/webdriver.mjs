// WebKitWebDriver from Node with plain fetch (W3C WebDriver): starts the
// driver, opens sessions whose browser is the program, and calls the page's
// commands. Shared by the end-to-end tests and the host benchmark.
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

// The program's environment for one test or benchmark: its settings,
// session and desktop entries live under `pasta`, never in the user's own
// folders. `extra` adds or replaces variables.
export function ambienteIsolado(dorvane, pasta, extra = {}) {
  return {
    ...process.env,
    DORVANE: dorvane,
    APPDATA: path.join(pasta, "dados"),
    XDG_CONFIG_HOME: path.join(pasta, "config"),
    XDG_DATA_HOME: path.join(pasta, "compartilhado"),
    ...extra,
  };
}

// Removes a test folder; a program that is still closing may write one last
// file into it, so removal is retried for a short while.
export function apagarPasta(pasta) {
  fs.rmSync(pasta, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
}

// Runs a test's `principal`, which answers how many of its checks failed,
// then stops the driver and removes the test's folder; the process exits 1
// when anything failed or `principal` threw.
export async function rodarTeste(principal, driver, pasta) {
  let falhas = 1;
  try {
    falhas = await principal();
  } finally {
    await driver.encerrar();
    apagarPasta(pasta);
  }
  process.exit(falhas === 0 ? 0 : 1);
}

// Runs each {nome, corpo} in turn, printing "ok" or "FAIL" with the error;
// `aoFalhar` adds to a failure's output. Answers how many failed.
export async function executarCasos(casos, aoFalhar) {
  let falhas = 0;
  for (const { nome, corpo } of casos) {
    try {
      await corpo();
      console.log(`ok   ${nome}`);
    } catch (e) {
      falhas++;
      console.log(`FAIL ${nome}\n${e.stack}`);
      aoFalhar?.();
    }
  }
  return falhas;
}

export const esperar = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Waits until `condicao` answers something true (and gives it back), or
// fails naming `oQue` after `ms`.
export async function ate(condicao, oQue, ms = 20000) {
  const limite = Date.now() + ms;
  for (;;) {
    const r = await condicao();
    if (r) return r;
    if (Date.now() > limite) throw new Error(`não aconteceu: ${oQue}`);
    await esperar(25);
  }
}

// Script prelude: `enviar(mensagem, fim)` posts on the page's channel, with
// the pass the program gives the page (again and again under automation),
// and hands {ok: answer} or {erro: text} to `fim`.
export const ENVIAR =
  "const enviar = (m, fim) => window.webkit.messageHandlers.dorvane" +
  ".postMessage({...m, ficha: window.dorvaneFicha()})" +
  ".then(r => fim({ok: r}), e => fim({erro: String(e?.message ?? e)}));";

// WebDriver's key for an element reference.
const ELEMENTO = "element-6066-11e4-a52e-4f735466cecf";

// Starts the driver with the environment the program will inherit and waits
// until it answers. `saida` gathers everything the driver and the programs it
// starts write to standard output and standard error.
export async function iniciarDriver(ambiente) {
  const porta = 20000 + (process.pid % 20000);
  const processo = spawn("WebKitWebDriver", [`--port=${porta}`], {
    stdio: ["ignore", "pipe", "pipe"],
    env: ambiente,
  });
  const base = `http://127.0.0.1:${porta}`;
  const driver = {
    pid: processo.pid,
    saida: "",
    async pedir(metodo, caminho, corpo) {
      const r = await fetch(base + caminho, {
        method: metodo,
        headers: { "content-type": "application/json" },
        body: corpo === undefined ? undefined : JSON.stringify(corpo),
      });
      return (await r.json()).value;
    },
    // A session whose browser is `binario` started with `args`.
    async abrirSessao(binario, args) {
      const s = await driver.pedir("POST", "/session", {
        capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary: binario, args } } },
      });
      if (!s?.sessionId) throw new Error(`sessão recusada: ${JSON.stringify(s)}`);
      const id = s.sessionId;
      return {
        id,
        // A command sent on the page's channel, as the page sends it.
        // Resolves with {ok: answer} or {erro: text}.
        chamar: (comando, argumentos = {}) =>
          driver.pedir("POST", `/session/${id}/execute/async`, {
            script: ENVIAR + "enviar({comando: arguments[0], argumentos: arguments[1]}, arguments[2]);",
            args: [comando, argumentos],
          }),
        // A platform service on the same channel ({servico, argumentos}).
        servico: (servico, argumentos = {}) =>
          driver.pedir("POST", `/session/${id}/execute/async`, {
            script: ENVIAR + "enviar({servico: arguments[0], argumentos: arguments[1]}, arguments[2]);",
            args: [servico, argumentos],
          }),
        // A real pointer click on the element found by `usando` (a WebDriver
        // locator strategy) and `valor`.
        async clicar(usando, valor) {
          const e = await driver.pedir("POST", `/session/${id}/element`, { using: usando, value: valor });
          if (!e?.[ELEMENTO]) throw new Error(`sem elemento ${valor}: ${JSON.stringify(e)}`);
          const r = await driver.pedir("POST", `/session/${id}/element/${e[ELEMENTO]}/click`, {});
          if (r?.error) throw new Error(`clique em ${valor}: ${JSON.stringify(r)}`);
        },
        executar: (script, args = []) =>
          driver.pedir("POST", `/session/${id}/execute/sync`, { script, args }),
        executarAssincrono: (script, args = []) =>
          driver.pedir("POST", `/session/${id}/execute/async`, { script, args }),
        fechar: () => driver.pedir("DELETE", `/session/${id}`),
      };
    },
    // A session of the program whose dialog seam answers `resposta` (as
    // "pasta=/x"), set for that program alone.
    abrirComDialogos: (resposta) =>
      driver.abrirSessao("/bin/sh", ["-c", 'DORVANE_TESTE_DIALOGOS="$0" exec "$DORVANE" "$@"', resposta, "--automation"]),
    // Stops the driver and waits for it to exit, so the programs it started
    // are no longer writing into the test's folders.
    encerrar: () =>
      new Promise((ok) => {
        if (processo.exitCode !== null || processo.signalCode !== null) return ok();
        processo.once("exit", () => ok());
        processo.kill();
      }),
  };
  processo.stdout.on("data", (d) => (driver.saida += d));
  processo.stderr.on("data", (d) => (driver.saida += d));
  for (let i = 0; i < 100; i++) {
    try {
      await driver.pedir("GET", "/status");
      break;
    } catch {
      await esperar(50);
    }
  }
  return driver;
}
