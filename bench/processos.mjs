// The benchmarks' view of running processes, read from /proc.
import fs from "node:fs";

export function lerProc(pid, arquivo) {
  try {
    return fs.readFileSync(`/proc/${pid}/${arquivo}`, "utf8");
  } catch {
    return "";
  }
}

// Every process as {pid, ppid, nome}.
export function processos() {
  return fs
    .readdirSync("/proc")
    .filter((n) => /^\d+$/.test(n))
    .map((pid) => {
      const stat = lerProc(pid, "stat");
      const m = /^\d+ \((.*)\) \S (\d+)/s.exec(stat);
      return m && { pid: Number(pid), ppid: Number(m[2]), nome: m[1] };
    })
    .filter(Boolean);
}

export function descendentes(pid, todos = processos()) {
  const filhos = todos.filter((p) => p.ppid === pid);
  return filhos.flatMap((f) => [f, ...descendentes(f.pid, todos)]);
}

// The running program: the process whose executable is `programa`.
export function pidDe(programa) {
  for (const p of processos()) {
    try {
      if (fs.readlinkSync(`/proc/${p.pid}/exe`) === programa) return p.pid;
    } catch {
      // another user's process, or gone
    }
  }
  return null;
}

// A "Name:   N kB" field of /proc/PID/status, in KiB.
export const kib = (pid, campo) =>
  Number(new RegExp(`^${campo}:\\s+(\\d+) kB`, "m").exec(lerProc(pid, "status"))?.[1] ?? NaN);

// Resident memory of `pid` and every process under it, in KiB.
export const rssSob = (pid) =>
  [pid, ...descendentes(pid).map((p) => p.pid)].reduce((s, p) => s + (kib(p, "VmRSS") || 0), 0);

export const mib = (k) => `${(k / 1024).toFixed(0)} MiB`;
