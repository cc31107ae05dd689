// Paths as the host writes them: Windows or POSIX separators, both accepted.

export function nomeDoCaminho(caminho: string): string {
  const partes = caminho.split(/[\\/]/);
  return partes[partes.length - 1];
}

export function semExtensaoXml(nome: string): string {
  return nome.replace(/\.xml$/i, "");
}

export function trocarParaPdf(caminho: string): string {
  return semExtensaoXml(caminho) + ".pdf";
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
