// The pace of an export run, for its progress panel: documents per second
// since the run began, and the time left at that pace.

export interface Ritmo {
  porSegundo: number;
  restanteS: number;
}

// Nothing before the first document is done: one pace from no work would
// be a guess.
export function medirRitmo(feitos: number, total: number, decorridoMs: number): Ritmo | null {
  if (feitos <= 0 || decorridoMs <= 0) return null;
  const porSegundo = (feitos * 1000) / decorridoMs;
  return { porSegundo, restanteS: Math.max(0, total - feitos) / porSegundo };
}

function duracao(segundos: number): string {
  const s = Math.ceil(segundos);
  if (s < 60) return `${s} s`;
  if (s < 3600) {
    const min = Math.floor(s / 60);
    // Over ten minutes the seconds are noise.
    return min >= 10 || s % 60 === 0 ? `${min} min` : `${min} min ${s % 60} s`;
  }
  const h = Math.floor(s / 3600);
  const min = Math.round((s % 3600) / 60);
  return min === 0 ? `${h} h` : `${h} h ${min} min`;
}

// "2,5 documentos/s · faltam cerca de 1 min 20 s"; the empty text without a pace.
export function textoDoRitmo(ritmo: Ritmo | null): string {
  if (ritmo === null) return "";
  const taxa = ritmo.porSegundo.toFixed(1).replace(".", ",");
  const resto = ritmo.restanteS > 0 ? ` · faltam cerca de ${duracao(ritmo.restanteS)}` : "";
  return `${taxa} documentos/s${resto}`;
}
