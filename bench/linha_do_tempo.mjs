// The wall-clock timeline of one hidden --pdf run: when each process starts,
// reaches the display, prints, cuts the fonts and exits, in milliseconds
// from the program's start. Read from strace's process, connect, open and
// rename events only (filtered in the kernel, so the run is barely slowed).
//   node linha_do_tempo.mjs DORVANE ARQUIVO.xml [RODADAS]
// Run under xvfb-run and dbus-run-session (linha_do_tempo.sh does both).
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const [dorvane, xmlArg, rodadasTexto = "3"] = process.argv.slice(2);
if (!dorvane || !xmlArg) {
  console.error("uso: node linha_do_tempo.mjs DORVANE ARQUIVO.xml [RODADAS]");
  process.exit(2);
}
const pasta = fs.mkdtempSync(path.join(os.tmpdir(), "dorvane-linha-"));
const xml = path.join(pasta, path.basename(xmlArg));
fs.copyFileSync(xmlArg, xml);
const pdf = xml.replace(/\.xml$/i, ".pdf");
const rastro = path.join(pasta, "strace.txt");

// "PID HH:MM:SS.micro call(args..." to {pid, ms, texto}.
function eventos(texto) {
  return texto
    .split("\n")
    .map((l) => /^(\d+) +(\d+):(\d+):(\d+\.\d+) (.*)$/.exec(l))
    .filter(Boolean)
    .map((m) => ({ pid: Number(m[1]), ms: ((Number(m[2]) * 60 + Number(m[3])) * 60 + Number(m[4])) * 1000, texto: m[5] }));
}

function linhaDoTempo(lista) {
  const programa = lista[0].pid;
  const inicio = lista[0].ms;
  const processo = (nome) => lista.find((e) => e.texto.startsWith("execve(") && e.texto.includes(nome))?.pid;
  const rede = processo("WebKitNetworkProcess");
  const web = processo("WebKitWebProcess");
  const primeiro = (pid, teste) => lista.find((e) => (pid === undefined || e.pid === pid) && teste(e.texto));
  const marcos = [
    ["program started", primeiro(programa, (t) => t.startsWith("execve("))],
    ["program on the display", primeiro(programa, (t) => t.startsWith("connect(") && t.includes("X11-unix"))],
    ["job: temporary PDF claimed", primeiro(programa, (t) => t.startsWith("openat(") && /\.pdf\.\d+-\d+\.tmp", O_WRONLY\|O_CREAT\|O_EXCL/.test(t))],
    ["network process started", primeiro(rede, (t) => t.startsWith("execve("))],
    ["web process started", primeiro(web, (t) => t.startsWith("execve("))],
    ["web process on the display", primeiro(web, (t) => t.startsWith("connect(") && t.includes("X11-unix"))],
    ["web process on the accessibility bus", primeiro(undefined, (t) => t.startsWith("connect(") && t.includes("at-spi"))],
    ["print written by GTK", primeiro(programa, (t) => t.startsWith("rename(") && t.includes(".goutputstream-"))],
    ["PDF in place (checked, renamed)", primeiro(programa, (t) => t.startsWith("rename(") && /\.tmp", /.test(t))],
    ["fonts cut (PDF rewritten)", primeiro(undefined, (t) => t.startsWith("rename(") && /\.pdf\.[A-Za-z0-9]{6}", /.test(t))],
    ["program exit", primeiro(programa, (t) => t.startsWith("exit_group("))],
    ["web process exit", primeiro(web, (t) => t.startsWith("exit_group("))],
  ];
  return marcos.map(([nome, e]) => [nome, e ? Math.round(e.ms - inicio) : null]);
}

const rodadas = [];
for (let i = 0; i < Number(rodadasTexto); i++) {
  fs.rmSync(pdf, { force: true });
  const r = spawnSync(
    "strace",
    ["-f", "--seccomp-bpf", "-tt", "-o", rastro, "-e", "trace=execve,connect,openat,rename,exit_group", dorvane, "--pdf", xml],
    { cwd: pasta, stdio: "ignore" },
  );
  if (r.status !== 0 || !fs.existsSync(pdf)) {
    console.error(`run ${i + 1}: status ${r.status}, ${fs.existsSync(pdf) ? "PDF written" : "no PDF"}`);
    process.exit(1);
  }
  rodadas.push(linhaDoTempo(eventos(fs.readFileSync(rastro, "utf8"))));
}
console.log(`${path.basename(xmlArg)}, ${rodadas.length} runs, ms from the program's start (each run; median)`);
for (let k = 0; k < rodadas[0].length; k++) {
  const valores = rodadas.map((r) => r[k][1]).filter((v) => v !== null);
  const ordenados = [...valores].sort((a, b) => a - b);
  const mediana = ordenados.length ? ordenados[Math.floor(ordenados.length / 2)] : null;
  console.log(`  ${rodadas[0][k][0].padEnd(38)} ${valores.map((v) => String(v).padStart(6)).join("")}   ${mediana ?? "-"}`);
}
fs.rmSync(pasta, { recursive: true, force: true });
