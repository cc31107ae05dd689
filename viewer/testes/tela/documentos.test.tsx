// The screen with the real reader and renderer: the forms' own classes must
// meet the tab labels, the fit to width and the export stage.
import { render, screen, waitFor } from "@testing-library/react";
import { Aplicativo } from "../../src/tela/Aplicativo";
import { AVISO_SEM_NUCLEO, SEM_NUCLEO, exemplo, nucleoReal } from "../apoio/nucleo-real";
import { aplicacaoFalsa, ponteFalsa } from "./apoio";

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe.skipIf(SEM_NUCLEO)(`documents on screen ${SEM_NUCLEO ? AVISO_SEM_NUCLEO : ""}`, () => {
  it.each([
    { amostra: "nfe" as const, rotulo: "NF-e 1.234", folha: ".folha-a4", base: 733 },
    { amostra: "nfce" as const, rotulo: "NFC-e 77", folha: ".cupom", base: 302 },
    { amostra: "cte" as const, rotulo: "CT-e 456", folha: ".folha-a4", base: 733 },
    { amostra: "cteos" as const, rotulo: "CT-e OS 89", folha: ".folha-a4", base: 733 },
  ])("$rotulo is shown and fitted against a width of $base", ({ amostra, rotulo, folha, base }) => {
    vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockReturnValue(240);
    const nucleo = nucleoReal();
    const doc = nucleo.lerDocumento(exemplo(amostra));
    const app = aplicacaoFalsa({ abas: [{ id: "a", nome: `${amostra}.xml`, doc }], ativa: "a" }, ponteFalsa(), nucleo);
    render(<Aplicativo app={app} />);

    expect(screen.getByRole("tab").querySelector(".aba-rotulo")!.textContent).toBe(rotulo);
    const area = document.querySelector(".conteudo.doc-zoom") as HTMLElement;
    expect(area.querySelector(folha)).not.toBeNull();
    expect(area.style.getPropertyValue("--doc-zoom")).toBe(Math.max(0.25, (240 - 16) / base).toFixed(3));
    // A whole form laid out in the test's DOM takes seconds on a loaded machine.
  }, 30_000);

  it("puts the real form on the export stage", async () => {
    const ponte = ponteFalsa();
    vi.mocked(ponte.lerCaminho).mockResolvedValue({ nome: "n.xml", conteudo: exemplo("nfce"), caminho: "/n/n.xml" });
    vi.mocked(ponte.exportarPdfDe).mockReturnValue(new Promise<void>(() => {}));
    const trabalhos = [{ origem: "/n/n.xml", destino: "/n/n.pdf" }];
    const app = aplicacaoFalsa({ execucao: { trabalhos, automatico: false } }, ponte, nucleoReal());
    render(<Aplicativo app={app} />);

    await waitFor(() => expect(ponte.exportarPdfDe).toHaveBeenCalledWith("/n/n.xml", "/n/n.pdf"));
    const folha = document.querySelector(".lote-palco .lote-folha")!;
    await waitFor(() => expect(folha.getAttribute("data-marca")).toBe("0"));
    expect(folha.querySelector(".cupom")).not.toBeNull();
  });
});
