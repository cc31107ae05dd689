// Split button: a main action and an arrow that drops a menu.
import { useEffect, useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import { IconeSeta } from "./icones";

export interface ItemMenu {
  chave: string;
  rotulo: string;
  titulo?: string;
  fraco?: boolean;
  separadorAntes?: boolean;
  onEscolher: () => void;
}

interface Props {
  principal: ReactNode;
  rotuloSeta: string;
  classeMenu?: string;
  itens: readonly ItemMenu[];
  vazio?: string;
}

// The menu's items, in their order, for the arrow keys.
function itensDoMenu(menu: HTMLElement | null): HTMLElement[] {
  return Array.from(menu?.querySelectorAll<HTMLElement>('[role="menuitem"]') ?? []);
}

export function MenuDividido({ principal, rotuloSeta, classeMenu, itens, vazio }: Props) {
  const [aberto, setAberto] = useState(false);
  const setaRef = useRef<HTMLButtonElement>(null);
  const menuRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!aberto) return;
    itensDoMenu(menuRef.current)[0]?.focus();
    const aoPressionar = (e: MouseEvent) => {
      const alvo = e.target as Node;
      if (setaRef.current?.contains(alvo) || menuRef.current?.contains(alvo)) return;
      setAberto(false);
    };
    document.addEventListener("mousedown", aoPressionar);
    return () => document.removeEventListener("mousedown", aoPressionar);
  }, [aberto]);

  const fechar = (devolverFoco: boolean) => {
    setAberto(false);
    if (devolverFoco) setaRef.current?.focus();
  };

  const aoTeclarSeta = (e: KeyboardEvent) => {
    if (e.key === "ArrowDown") {
      e.preventDefault();
      if (aberto) itensDoMenu(menuRef.current)[0]?.focus();
      else setAberto(true);
    } else if (e.key === "Escape" && aberto) {
      e.preventDefault();
      fechar(true);
    }
  };

  const aoTeclarMenu = (e: KeyboardEvent) => {
    if (e.key === "Escape") {
      e.preventDefault();
      fechar(true);
      return;
    }
    if (e.key !== "ArrowDown" && e.key !== "ArrowUp") return;
    e.preventDefault();
    const lista = itensDoMenu(menuRef.current);
    if (lista.length === 0) return;
    const atual = lista.indexOf(document.activeElement as HTMLElement);
    const passo = e.key === "ArrowDown" ? 1 : -1;
    const proximo = atual < 0 ? 0 : (atual + passo + lista.length) % lista.length;
    lista[proximo].focus();
  };

  return (
    <div className="btn-dividido">
      {principal}
      <button
        ref={setaRef}
        type="button"
        className="btn btn-seta"
        aria-label={rotuloSeta}
        title={rotuloSeta}
        aria-haspopup="menu"
        aria-expanded={aberto}
        onClick={() => setAberto((a) => !a)}
        onKeyDown={aoTeclarSeta}
      >
        <IconeSeta />
      </button>
      {aberto && (
        <div
          ref={menuRef}
          className={classeMenu ? `btn-dividido-menu ${classeMenu}` : "btn-dividido-menu"}
          role="menu"
          aria-label={rotuloSeta}
          onKeyDown={aoTeclarMenu}
        >
          {itens.length === 0 && vazio !== undefined && <div className="menu-vazio">{vazio}</div>}
          {itens.map((item) => [
            item.separadorAntes ? (
              // biome-ignore lint/a11y/useSemanticElements: a rule between menu items, styled as the menu's own
              // biome-ignore lint/a11y/useFocusableInteractive: a separator in a menu is not a stop for the keyboard
              // biome-ignore lint/a11y/useAriaPropsForRole: a static separator has no value to announce
              <div key={`${item.chave}-sep`} className="menu-sep" role="separator" />
            ) : null,
            <button
              key={item.chave}
              type="button"
              role="menuitem"
              tabIndex={-1}
              className={item.fraco ? "menu-item menu-item-fraco" : "menu-item"}
              title={item.titulo}
              onClick={() => {
                fechar(!!item.fraco);
                item.onEscolher();
              }}
            >
              {item.rotulo}
            </button>,
          ])}
        </div>
      )}
    </div>
  );
}
