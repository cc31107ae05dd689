// Paths as the host writes them: Windows or POSIX separators, both accepted.

export function nomeDoCaminho(caminho: string): string {
  const partes = caminho.split(/[\\/]/);
  return partes[partes.length - 1];
}

// The rules on file names the host shares (model/nome_de_arquivo), checked
// against the same table of cases. The extension is the text after the
// last "." of the name; a name whose only "." is its first character
// (".xml") has none.
export function ehNomeXml(caminho: string): boolean {
  return /.\.xml$/i.test(nomeDoCaminho(caminho));
}

// The path less its final ".xml" when it is an XML name, else as given.
export function semExtensaoXml(caminho: string): string {
  return ehNomeXml(caminho) ? caminho.slice(0, -4) : caminho;
}

// An XML name's ".xml" becomes ".pdf"; any other path gets ".pdf" appended.
export function trocarParaPdf(caminho: string): string {
  return `${semExtensaoXml(caminho)}.pdf`;
}

// The folder that holds `caminho`; "" for a bare name.
export function pastaDoCaminho(caminho: string): string {
  const i = Math.max(caminho.lastIndexOf("/"), caminho.lastIndexOf("\\"));
  if (i < 0) return "";
  return i === 0 ? caminho.slice(0, 1) : caminho.slice(0, i);
}

export function juntarCaminho(pasta: string, nome: string): string {
  const separador = pasta.includes("\\") ? "\\" : "/";
  return pasta.replace(/[\\/]+$/, "") + separador + nome;
}

// The name print dialogs and PDF printers offer: characters that no file
// name may hold become a hyphen, one per run. A name with nothing else
// gives "" (the page title is then left alone).
export function tituloDeImpressao(nome: string): string {
  if (/^[\s\\/:*?"<>|]*$/.test(nome)) return "";
  return nome.replace(/[\\/:*?"<>|]+/g, "-").trim();
}
