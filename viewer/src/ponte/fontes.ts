// The forms' own fonts, all in before anything is printed.

// Loads every face the stylesheets declare and waits for any other font
// still loading. Waiting for `document.fonts.ready` alone is not enough: a
// face the layout has only just asked for starts loading a turn later, after
// `ready` has answered, and a print started then leaves that face's text out
// (the cancelled stamp went missing so). A face that fails to load is let go:
// its text falls back to the system's fonts.
export async function carregarFontes(doc: Document = document): Promise<void> {
  const fontes = doc.fonts;
  if (!fontes) return;
  const cargas: Promise<unknown>[] = [];
  fontes.forEach((face) => cargas.push(face.load().catch(() => undefined)));
  await Promise.all(cargas);
  await fontes.ready;
}
