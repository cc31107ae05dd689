// Finding text in a form the way people type it: without accents and
// without case, so "sao" finds "São" and "operacao" finds "OPERAÇÃO".

// One character of the text folded: its base letters in lower case.
function dobrar(c: string): string {
  return c.normalize("NFD").replace(/\p{M}/gu, "").toLowerCase();
}

export function textoDobrado(texto: string): string {
  let r = "";
  for (const c of texto) r += dobrar(c);
  return r;
}

export interface Trecho {
  inicio: number; // UTF-16 offsets into the original text
  fim: number;
}

// Every non-overlapping occurrence of `busca` in `texto`, as offsets into the
// original text. White space in the search matches any run of white space.
export function trechosEncontrados(texto: string, busca: string): Trecho[] {
  const agulha = textoDobrado(busca).trim().replace(/\s+/g, " ");
  if (agulha === "") return [];
  // The folded text and, for each of its code units, where its character
  // starts and ends in the original.
  let dobrado = "";
  const inicios: number[] = [];
  const fins: number[] = [];
  let pos = 0;
  for (const c of texto) {
    // A run of white space is one space, as the screen shows it.
    const d = /\s/.test(c) ? (dobrado.endsWith(" ") ? "" : " ") : dobrar(c);
    for (let i = 0; i < d.length; i++) {
      inicios.push(pos);
      fins.push(pos + c.length);
    }
    dobrado += d;
    pos += c.length;
  }
  const trechos: Trecho[] = [];
  let de = 0;
  for (;;) {
    const i = dobrado.indexOf(agulha, de);
    if (i < 0) break;
    trechos.push({ inicio: inicios[i], fim: fins[i + agulha.length - 1] });
    de = i + agulha.length;
  }
  return trechos;
}
