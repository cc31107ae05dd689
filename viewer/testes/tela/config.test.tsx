import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { Ponte } from "../../src/contrato";
import { Aplicativo } from "../../src/tela/Aplicativo";
import { adiada, aplicacaoFalsa, ponteFalsa } from "./apoio";

const CAIXAS = {
  menu: /^Adicionar “Exportar PDF” e “Imprimir” ao clicar/,
  auto: "Reabrir os arquivos que estavam abertos da última vez.",
  atualizacao: "Avisar quando houver uma versão nova do aplicativo.",
};

function abrir(ponte: Ponte) {
  const app = aplicacaoFalsa({ dialogo: "config" }, ponte);
  render(<Aplicativo app={app} />);
  return app;
}

describe("settings dialog", () => {
  it("keeps the boxes unchecked and disabled until the host answers, then shows its states", async () => {
    const ponte = ponteFalsa();
    const estado = adiada<boolean>();
    vi.mocked(ponte.menuContextoEstado).mockReturnValue(estado.promessa);
    vi.mocked(ponte.sessaoObter).mockResolvedValue({ autoRestaurar: true, caminhos: [], verificarAtualizacao: false });
    abrir(ponte);

    const menu = screen.getByRole("checkbox", { name: CAIXAS.menu }) as HTMLInputElement;
    const auto = screen.getByRole("checkbox", { name: CAIXAS.auto }) as HTMLInputElement;
    const atualizacao = screen.getByRole("checkbox", { name: CAIXAS.atualizacao }) as HTMLInputElement;
    expect([menu.checked, menu.disabled]).toEqual([false, true]);
    await waitFor(() => expect(auto.disabled).toBe(false));
    expect([auto.checked, atualizacao.checked, atualizacao.disabled]).toEqual([true, false, false]);
    expect(menu.disabled).toBe(true);

    estado.resolver(true);
    await waitFor(() => expect(menu.disabled).toBe(false));
    expect(menu.checked).toBe(true);
    // One question for both session boxes; the other is the update check's at start.
    expect(ponte.sessaoObter).toHaveBeenCalledTimes(2);
  });

  it("sets its texts with the bold parts", () => {
    abrir(ponteFalsa());
    const caixa = screen.getByRole("dialog", { name: "Configurações" });
    const negritos = Array.from(caixa.querySelectorAll("b"), (b) => b.textContent);
    expect(negritos).toEqual([
      "“Exportar PDF”",
      "“Imprimir”",
      "“Abrir com”",
      "da última vez",
      "“Abrir XML”",
      "versão nova",
      "nada é instalado sozinho",
      "não acessa a internet em momento nenhum",
    ]);
    expect(Array.from(caixa.querySelectorAll(".config-secao-titulo"), (h) => h.textContent)).toEqual([
      "Menu do botão direito (arquivos .xml)",
      "Ao abrir o aplicativo",
      "Aviso de versão nova",
    ]);
    expect(caixa.querySelectorAll(".config-nota")[0].textContent).toBe(
      "Opcional e desligado por padrão. Aparece em “Abrir com” no gerenciador de arquivos. O PDF é salvo ao lado do arquivo XML. Não exige administrador e não altera qual programa abre o .xml.",
    );
  });

  type Metodo = "menuContextoDefinir" | "sessaoDefinirAuto" | "sessaoDefinirAtualizacao";
  const linhas: { caixa: keyof typeof CAIXAS; metodo: Metodo; de: boolean; sucesso: string; erro: string }[] = [
    {
      caixa: "menu",
      metodo: "menuContextoDefinir",
      de: false,
      sucesso: "Opções adicionadas ao menu do botão direito.",
      erro: "Não foi possível alterar o menu de contexto: acesso negado",
    },
    {
      caixa: "auto",
      metodo: "sessaoDefinirAuto",
      de: true,
      sucesso: "O aplicativo passa a abrir limpo.",
      erro: "Não foi possível salvar: acesso negado",
    },
    {
      caixa: "atualizacao",
      metodo: "sessaoDefinirAtualizacao",
      de: true,
      sucesso: "O aplicativo não vai mais acessar a internet.",
      erro: "Não foi possível salvar: acesso negado",
    },
  ];

  it.each(linhas)("$metodo: the box changes only when the host accepts", async ({ caixa, metodo, de, sucesso }) => {
    const user = userEvent.setup();
    const ponte = ponteFalsa();
    vi.mocked(ponte.sessaoObter).mockResolvedValue({ autoRestaurar: true, caminhos: [], verificarAtualizacao: true });
    const resposta = adiada<void>();
    vi.mocked(ponte[metodo]).mockReturnValue(resposta.promessa);
    const app = abrir(ponte);
    const box = screen.getByRole("checkbox", { name: CAIXAS[caixa] }) as HTMLInputElement;
    await waitFor(() => expect(box.disabled).toBe(false));
    expect(box.checked).toBe(de);

    await user.click(box);
    expect(ponte[metodo]).toHaveBeenCalledWith(!de);
    expect([box.checked, box.disabled]).toEqual([de, true]);

    resposta.resolver();
    await waitFor(() => expect(box.disabled).toBe(false));
    expect(box.checked).toBe(!de);
    expect(app.mostrarToast).toHaveBeenCalledWith(sucesso);
  });

  it.each(linhas)("$metodo: a refusal keeps the box and shows the host's text", async ({ caixa, metodo, de, erro }) => {
    const user = userEvent.setup();
    const ponte = ponteFalsa();
    vi.mocked(ponte.sessaoObter).mockResolvedValue({ autoRestaurar: true, caminhos: [], verificarAtualizacao: true });
    vi.mocked(ponte[metodo]).mockRejectedValue(new Error("acesso negado"));
    const app = abrir(ponte);
    const box = screen.getByRole("checkbox", { name: CAIXAS[caixa] }) as HTMLInputElement;
    await waitFor(() => expect(box.disabled).toBe(false));

    await user.click(box);
    await waitFor(() => expect(app.mostrarToast).toHaveBeenCalledWith(erro, true));
    await waitFor(() => expect(box.disabled).toBe(false));
    expect(box.checked).toBe(de);
  });
});
